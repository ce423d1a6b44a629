#include "refhost/print/PdfText.h"

#include <QRegularExpression>
#include <QtEndian>

#include <map>
#include <optional>
#include <set>

namespace refhost {

namespace {

/// By glyph code, the text in UTF-16.
using CharacterMap = std::map<uint, QString>;

// A file as Qt's writer makes it: one cross-reference table, and every object found through it.
class PdfFile
{
public:
    explicit PdfFile(QByteArray& pdf);
    bool IsReadable() const { return m_tableAt > 0; }
    int Count() const { return int(m_offsets.size()); }

    /// From "n 0 obj" to where the next object begins.
    QByteArray Object(int number) const;
    void Replace(int number, const QByteArray& object) { m_replaced[number] = object; }
    /// Writes the replaced objects into the file, and the new places of all objects into its table.
    void Commit();

private:
    QByteArray& m_pdf;
    qsizetype m_tableAt = -1;
    qsizetype m_entriesAt = -1;
    qsizetype m_endOfTable = -1;
    std::vector<qsizetype> m_offsets;
    std::map<int, QByteArray> m_replaced;
};

constexpr qsizetype EntrySize = 20;

PdfFile::PdfFile(QByteArray& pdf) : m_pdf(pdf)
{
    const qsizetype mark = pdf.lastIndexOf("startxref");
    if (mark < 0)
        return;
    bool valid = false;
    const qsizetype tableAt = pdf.mid(mark + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&valid);
    static const QRegularExpression head(R"(^xref\s*\n0 (\d+)\s*\n)");
    const QRegularExpressionMatch match = head.match(QString::fromLatin1(pdf.mid(tableAt, 40)));
    const qsizetype count = match.captured(1).toLongLong();
    if (!valid || !match.hasMatch() || tableAt + match.capturedLength() + count * EntrySize > mark)
        return;

    m_entriesAt = tableAt + match.capturedLength();
    m_endOfTable = m_entriesAt + count * EntrySize;
    for (qsizetype number = 0; number < count; ++number) {
        const QByteArray entry = pdf.mid(m_entriesAt + number * EntrySize, EntrySize);
        const qsizetype offset = entry.left(10).toLongLong();
        if (entry[17] == 'n' && (offset <= 0 || offset >= tableAt))
            return;
        m_offsets.push_back(entry[17] == 'n' ? offset : 0);
    }
    m_tableAt = tableAt;
}

QByteArray PdfFile::Object(int number) const
{
    const qsizetype start = number >= 0 && size_t(number) < m_offsets.size() ? m_offsets[number] : 0;
    if (start == 0)
        return {};
    qsizetype end = m_tableAt;
    for (const qsizetype offset : m_offsets) {
        if (offset > start)
            end = std::min(end, offset);
    }
    return m_pdf.mid(start, end - start);
}

void PdfFile::Commit()
{
    std::vector<int> inFileOrder;
    for (int number = 0; size_t(number) < m_offsets.size(); ++number) {
        if (m_offsets[number] > 0)
            inFileOrder.push_back(number);
    }
    std::ranges::sort(inFileOrder, {}, [&](int number) { return m_offsets[number]; });

    QByteArray result = m_pdf.left(m_offsets[inFileOrder.front()]);
    std::vector<qsizetype> offsets(m_offsets.size(), 0);
    for (const int number : inFileOrder) {
        offsets[number] = result.size();
        const auto replaced = m_replaced.find(number);
        result += replaced == m_replaced.end() ? Object(number) : replaced->second;
    }
    const qsizetype tableAt = result.size();
    result += m_pdf.mid(m_tableAt, m_endOfTable - m_tableAt);
    for (size_t number = 0; number < offsets.size(); ++number) {
        if (offsets[number] > 0) {
            const QByteArray digits = QByteArray::number(offsets[number]).rightJustified(10, '0');
            result.replace(tableAt + (m_entriesAt - m_tableAt) + qsizetype(number) * EntrySize, 10, digits);
        }
    }
    const qsizetype mark = m_pdf.lastIndexOf("startxref");
    result += m_pdf.mid(m_endOfTable, mark - m_endOfTable);
    result += "startxref\n" + QByteArray::number(tableAt) + "\n%%EOF\n";
    m_pdf = result;
}

int Reference(const QByteArray& object, const char* key)
{
    const QRegularExpression reference(QString("/%1\\s+(\\d+)\\s+0\\s+R").arg(key));
    const QRegularExpressionMatch match = reference.match(QString::fromLatin1(object));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QByteArray StreamData(const QByteArray& object)
{
    qsizetype start = object.indexOf("stream", object.indexOf(">>"));
    const qsizetype end = object.lastIndexOf("endstream");
    if (start < 0 || end < start)
        return {};
    start += 6;
    start += object[start] == '\r' ? 2 : 1;
    QByteArray data = object.mid(start, end - start);
    if (!object.left(start).contains("/FlateDecode"))
        return data;
    // qUncompress wants the size first; it grows a guess that is too small.
    QByteArray sized(4, 0);
    qToBigEndian(quint32(std::max<qsizetype>(data.size() * 4, 1024)), sized.data());
    return qUncompress(sized + data);
}

struct TextRun {
    QString Font;
    std::vector<uint> Glyphs;
};

// Qt's writer begins each run with BT, names its font with Tf and shows its glyphs with Tj. To embolden a font that
// has no bold face it draws the glyphs a second time, in a span marked with the text that they stand for; those
// glyphs are no run's own.
std::vector<TextRun> TextRuns(const QByteArray& content)
{
    static const QRegularExpression token(
        R"(\bBT\b|\bBDC\b|\bEMC\b|/(\S+)\s+[-+.\d]+\s+Tf\b|<([0-9A-Fa-f\s]*)>\s*Tj\b)");
    std::vector<TextRun> runs;
    QString font;
    int spans = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(QString::fromLatin1(content))) {
        const QString word = match.captured(0);
        if (word == "BT") {
            runs.push_back({font, {}});
        } else if (word == "BDC") {
            ++spans;
        } else if (word == "EMC") {
            spans = std::max(spans - 1, 0);
        } else if (match.hasCaptured(1)) {
            font = match.captured(1);
            if (!runs.empty())
                runs.back().Font = font;
        } else if (!runs.empty() && spans == 0) {
            const QString hex = match.captured(2).simplified().remove(' ');
            for (qsizetype at = 0; at + 4 <= hex.size(); at += 4)
                runs.back().Glyphs.push_back(hex.mid(at, 4).toUInt(nullptr, 16));
        }
    }
    return runs;
}

QString FromHex(const QString& hex)
{
    QString text;
    for (qsizetype at = 0; at + 4 <= hex.size(); at += 4)
        text += QChar(char16_t(hex.mid(at, 4).toUInt(nullptr, 16)));
    return text;
}

CharacterMap ReadCharacterMap(const QByteArray& stream)
{
    CharacterMap map;
    const QString text = QString::fromLatin1(stream);
    static const QRegularExpression ranges(R"(beginbfrange(.*?)endbfrange)",
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(R"(<(\w+)>\s*<(\w+)>\s*(?:<(\w+)>|\[([^\]]*)\]))");
    static const QRegularExpression code(R"(<(\w+)>)");
    for (const QRegularExpressionMatch& section : ranges.globalMatch(text)) {
        for (const QRegularExpressionMatch& match : range.globalMatch(section.captured(1))) {
            const uint first = match.captured(1).toUInt(nullptr, 16);
            const uint last = match.captured(2).toUInt(nullptr, 16);
            if (match.hasCaptured(3)) {
                const QString start = FromHex(match.captured(3));
                for (uint glyph = first; glyph <= last && !start.isEmpty(); ++glyph) {
                    QString next = start;
                    next.back() = QChar(char16_t(start.back().unicode() + (glyph - first)));
                    map[glyph] = next;
                }
            } else {
                uint glyph = first;
                for (const QRegularExpressionMatch& each : code.globalMatch(match.captured(4)))
                    map[glyph++] = FromHex(each.captured(1));
            }
        }
    }
    static const QRegularExpression chars(R"(beginbfchar(.*?)endbfchar)",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pair(R"(<(\w+)>\s*<(\w+)>)");
    for (const QRegularExpressionMatch& section : chars.globalMatch(text)) {
        for (const QRegularExpressionMatch& match : pair.globalMatch(section.captured(1)))
            map[match.captured(1).toUInt(nullptr, 16)] = FromHex(match.captured(2));
    }
    return map;
}

QByteArray CharacterMapObject(int number, const CharacterMap& map)
{
    QByteArray stream = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    constexpr size_t SectionSize = 100; // the most that a section may hold
    for (auto at = map.begin(); at != map.end();) {
        const size_t count = std::min<size_t>(SectionSize, size_t(std::distance(at, map.end())));
        stream += QByteArray::number(count) + " beginbfchar\n";
        for (size_t index = 0; index < count; ++index, ++at) {
            QByteArray text;
            for (const QChar unit : at->second)
                text += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
            stream += '<' + QByteArray::number(at->first, 16).rightJustified(4, '0').toUpper() + "> <" + text + ">\n";
        }
        stream += "endbfchar\n";
    }
    stream += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" +
           stream + "\nendstream\nendobj\n";
}

// The writer names a glyph by the first character that the font draws with it. For most ideographs whose shape is a
// radical's, that is the radical: in the Kangxi radicals, the radicals supplement or the strokes. For a space it is
// a control character.
bool IsWrittenNameOf(char32_t name, char32_t character)
{
    const bool isRadical = (name >= 0x2E80 && name <= 0x2FDF) || (name >= 0x31C0 && name <= 0x31EF);
    if (isRadical)
        return QChar::script(character) == QChar::Script_Han;
    return QChar::category(name) == QChar::Other_Control && QChar::isSpace(character);
}

// Variation selectors, joiners, controls and separators of lines, for which the writer draws no glyph.
bool DrawsNoGlyph(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
    }
}

constexpr uint MissingGlyph = 0;

// Whether the glyph can be the one drawn for the character, as far as the writer's name for it tells: the name is
// the character, or none for a character outside the 16-bit plane, or another one of the same shape.
bool Fits(uint glyph, char32_t character, const CharacterMap& written)
{
    if (glyph == MissingGlyph)
        return true;
    const auto name = written.find(glyph);
    if (name == written.end())
        return character > 0xFFFF;
    const QList<uint> named = name->second.toUcs4();
    return named.size() == 1 && (named[0] == character || IsWrittenNameOf(named[0], character));
}

/// The characters that a drawn text put into the run, if the run can be that text's.
std::optional<QList<uint>> CharactersOf(const TextRun& run, const CharacterMap& written, const QString& text)
{
    QList<uint> printed = text.toUcs4();
    printed.removeIf([](uint character) { return DrawsNoGlyph(character); });
    for (const QList<uint>& characters : {printed, text.toUcs4()}) {
        if (size_t(characters.size()) != run.Glyphs.size() || characters.isEmpty())
            continue;
        size_t at = 0;
        while (at < run.Glyphs.size() && Fits(run.Glyphs[at], characters[qsizetype(at)], written))
            ++at;
        if (at == run.Glyphs.size())
            return characters;
    }
    return std::nullopt;
}

/// By the number of its character map, a font's run.
using FontRuns = std::vector<std::pair<int, TextRun>>;

// The runs of all pages in order.
FontRuns RunsOf(const PdfFile& file)
{
    FontRuns runs;
    for (int number = 1; number < file.Count(); ++number) {
        const QByteArray pages = file.Object(number);
        if (!pages.contains("/Type /Pages"))
            continue;
        static const QRegularExpression kids(R"(/Kids\s*\[([^\]]*)\])");
        static const QRegularExpression reference(R"((\d+)\s+0\s+R)");
        for (const QRegularExpressionMatch& kid :
             reference.globalMatch(kids.match(QString::fromLatin1(pages)).captured(1))) {
            const QByteArray page = file.Object(kid.captured(1).toInt());
            const QByteArray resources = file.Object(Reference(page, "Resources"));
            for (TextRun& run : TextRuns(StreamData(file.Object(Reference(page, "Contents"))))) {
                const int font = Reference(resources, run.Font.toLatin1().constData());
                runs.emplace_back(Reference(file.Object(font), "ToUnicode"), std::move(run));
            }
        }
        break;
    }
    return runs;
}

// What the runs of one font tell of its glyphs.
struct Evidence {
    std::map<uint, std::set<uint>> CharactersOfGlyph;
    std::map<uint, std::set<uint>> GlyphsOfCharacter;
};

// A text may have no run, where nothing of it could be seen, and a run may fit no text, where it was drawn otherwise.
// So each run takes the nearest unused text that fits it, looking ahead first.
std::map<int, Evidence> Pair(const FontRuns& runs, const std::map<int, CharacterMap>& written, const QStringList& texts)
{
    constexpr qsizetype Reach = 16;
    std::vector<bool> used(size_t(texts.size()), false);
    std::map<int, Evidence> evidence;
    qsizetype next = 0;
    for (const auto& [map, run] : runs) {
        if (!written.contains(map))
            continue;
        std::vector<qsizetype> candidates;
        for (qsizetype text = next; text < std::min(next + Reach, texts.size()); ++text)
            candidates.push_back(text);
        for (qsizetype text = next - 1; text >= std::max<qsizetype>(next - Reach, 0); --text)
            candidates.push_back(text);
        for (const qsizetype text : candidates) {
            const std::optional<QList<uint>> characters =
                used[size_t(text)] ? std::nullopt : CharactersOf(run, written.at(map), texts[text]);
            if (!characters)
                continue;
            used[size_t(text)] = true;
            next = text + 1;
            for (size_t at = 0; at < run.Glyphs.size(); ++at) {
                const uint glyph = run.Glyphs[at];
                const uint character = (*characters)[qsizetype(at)];
                if (glyph != MissingGlyph) {
                    evidence[map].CharactersOfGlyph[glyph].insert(character);
                    evidence[map].GlyphsOfCharacter[character].insert(glyph);
                }
            }
            break;
        }
    }
    return evidence;
}

} // namespace

void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts)
{
    PdfFile file(pdf);
    if (!file.IsReadable())
        return;
    const FontRuns runs = RunsOf(file);
    std::map<int, CharacterMap> written;
    for (const auto& [map, run] : runs) {
        const QByteArray object = file.Object(map);
        if (map >= 0 && !written.contains(map) && !object.left(object.indexOf("stream")).contains("/Filter"))
            written[map] = ReadCharacterMap(StreamData(object));
    }

    // A font draws a character with one glyph. Where the runs disagree on that, one of them was taken for the wrong
    // text, and the writer's names stay.
    bool changed = false;
    for (const auto& [number, found] : Pair(runs, written, drawnTexts)) {
        CharacterMap map = written[number];
        const CharacterMap before = map;
        for (const auto& [glyph, characters] : found.CharactersOfGlyph) {
            const char32_t character = *characters.begin();
            if (characters.size() == 1 && found.GlyphsOfCharacter.at(character).size() == 1)
                map[glyph] = QString::fromUcs4(&character, 1);
        }
        if (map != before) {
            file.Replace(number, CharacterMapObject(number, map));
            changed = true;
        }
    }
    if (changed)
        file.Commit();
}

} // namespace refhost
