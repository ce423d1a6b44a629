#include "refhost/print/PdfText.h"

#include <QRawFont>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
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

// The font that a font of the file was made from: one of those that drew the texts, found by the PostScript name that
// the writer gives the file's font. It tells which characters share a glyph.
class SourceFont
{
public:
    explicit SourceFont(const QRawFont& font) : m_font(font) {}

    /// None where the font has no glyph for it.
    std::optional<quint32> GlyphOf(char32_t character) const;
    /// The lowest unified ideograph that the font draws with that glyph.
    std::optional<char32_t> IdeographWith(quint32 glyph) const;

private:
    QRawFont m_font;
    mutable std::optional<std::map<quint32, char32_t>> m_ideographs;
};

std::optional<quint32> SourceFont::GlyphOf(char32_t character) const
{
    const QList<quint32> glyphs = m_font.glyphIndexesForString(QString::fromUcs4(&character, 1));
    if (glyphs.size() != 1 || glyphs[0] == 0)
        return std::nullopt;
    return glyphs[0];
}

std::optional<char32_t> SourceFont::IdeographWith(quint32 glyph) const
{
    if (!m_ideographs) {
        QString ideographs;
        for (const auto& [first, last] : {std::pair(0x3400, 0x4DBF), std::pair(0x4E00, 0x9FFF)}) {
            for (int character = first; character <= last; ++character)
                ideographs += QChar(char16_t(character));
        }
        m_ideographs.emplace();
        const QList<quint32> glyphs = m_font.glyphIndexesForString(ideographs);
        for (qsizetype at = 0; at < glyphs.size() && at < ideographs.size(); ++at) {
            if (glyphs[at] != 0)
                m_ideographs->try_emplace(glyphs[at], ideographs[at].unicode());
        }
    }
    const auto ideograph = m_ideographs->find(glyph);
    return ideograph == m_ideographs->end() ? std::nullopt : std::optional(ideograph->second);
}

// Only letters, digits and hyphens, in which the writer's form of a PostScript name and the font's own agree.
QByteArray NameKey(QByteArray name)
{
    name.removeIf([](char letter) { return !QChar::isLetterOrNumber(uchar(letter)) && letter != '-'; });
    return name;
}

QByteArray PostScriptName(const QRawFont& font)
{
    const QByteArray table = font.fontTable("name");
    const auto number = [&](qsizetype at) {
        return at >= 0 && at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
    };
    const qsizetype strings = number(4);
    for (qsizetype record = 6; record < 6 + 12 * qsizetype(number(2)); record += 12) {
        constexpr quint16 PostScript = 6, Macintosh = 1;
        if (number(record + 6) != PostScript)
            continue;
        const QByteArray text = table.mid(strings + number(record + 10), number(record + 8));
        if (number(record) == Macintosh)
            return NameKey(text);
        QString name;
        for (qsizetype at = 0; at + 1 < text.size(); at += 2)
            name += QChar(char16_t(qFromBigEndian<quint16>(text.constData() + at)));
        return NameKey(name.toLatin1());
    }
    return {};
}

bool IsRadicalOrStroke(char32_t character)
{
    return (character >= 0x2E80 && character <= 0x2FDF) || (character >= 0x31C0 && character <= 0x31EF);
}

// The writer names a glyph by the lowest character of the 16-bit plane that the font draws with it. For an ideograph
// whose shape is a radical's that is the radical, and for a space another space or a control character.
std::optional<char32_t> WrittenName(uint glyph, const CharacterMap& written)
{
    const auto name = written.find(glyph);
    if (name == written.end())
        return std::nullopt;
    const QList<uint> named = name->second.toUcs4();
    return named.size() == 1 ? std::optional<char32_t>(named[0]) : std::nullopt;
}

// The font's own names, each made the unified ideograph that the font draws with the same glyph, where there is one:
// so a glyph means what it meant in the text, whether that was typed as the ideograph, its radical or a
// compatibility form.
CharacterMap OrdinaryNames(const CharacterMap& written, const SourceFont* font)
{
    CharacterMap names = written;
    for (auto& [glyph, text] : names) {
        const std::optional<char32_t> name = WrittenName(glyph, written);
        if (!font || !name || (QChar::script(*name) != QChar::Script_Han && !IsRadicalOrStroke(*name)))
            continue;
        const std::optional<quint32> fontGlyph = font->GlyphOf(*name);
        const std::optional<char32_t> ideograph = fontGlyph ? font->IdeographWith(*fontGlyph) : std::nullopt;
        if (ideograph)
            text = QString::fromUcs4(&*ideograph, 1);
    }
    return names;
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

bool IsUnnamed(uint glyph, const CharacterMap& written)
{
    return glyph != MissingGlyph && !written.contains(glyph);
}

// Whether the glyph can be the one drawn for the character: the font draws the character with the glyph that the
// writer named, or, where the glyph has no name, the character lies outside the 16-bit plane. Where the font is not
// known, a radical's glyph fits any ideograph and a space's any space.
bool Fits(uint glyph, char32_t character, const CharacterMap& written, const SourceFont* font)
{
    if (glyph == MissingGlyph)
        return true;
    if (IsUnnamed(glyph, written))
        return character > 0xFFFF && (!font || font->GlyphOf(character));
    const std::optional<char32_t> name = WrittenName(glyph, written);
    if (!name)
        return false;
    if (*name == character)
        return true;
    if (font)
        return font->GlyphOf(*name) && font->GlyphOf(*name) == font->GlyphOf(character);
    if (IsRadicalOrStroke(*name))
        return QChar::script(character) == QChar::Script_Han;
    return (QChar::isSpace(*name) || QChar::category(*name) == QChar::Other_Control) && QChar::isSpace(character);
}

// A drawn text as a run may show it: without the characters that draw no glyph, or with them all.
struct DrawnText {
    QList<uint> Printed;
    QList<uint> All;
};

DrawnText ToDrawn(const QString& text)
{
    DrawnText drawn{text.toUcs4(), text.toUcs4()};
    drawn.Printed.removeIf([](uint character) { return DrawsNoGlyph(character); });
    return drawn;
}

// What the file tells of one of its fonts: the writer's names, and the font that it was made from, where known.
struct FileFont {
    CharacterMap Written;
    const SourceFont* Source = nullptr;
};

/// The characters that a drawn text put into the run, if the run can be that text's.
const QList<uint>* CharactersOf(const TextRun& run, const FileFont& font, const DrawnText& text)
{
    for (const QList<uint>* characters : {&text.Printed, &text.All}) {
        if (size_t(characters->size()) != run.Glyphs.size() || characters->isEmpty())
            continue;
        size_t at = 0;
        while (at < run.Glyphs.size() && Fits(run.Glyphs[at], (*characters)[qsizetype(at)], font.Written, font.Source))
            ++at;
        if (at == run.Glyphs.size())
            return characters;
    }
    return nullptr;
}

struct FontRun {
    /// The number of the font's character map.
    int Map = -1;
    QByteArray BaseFont;
    TextRun Run;
};

// The runs of all pages in order.
std::vector<FontRun> RunsOf(const PdfFile& file)
{
    std::vector<FontRun> runs;
    for (int number = 1; number < file.Count(); ++number) {
        const QByteArray pages = file.Object(number);
        if (!pages.contains("/Type /Pages"))
            continue;
        static const QRegularExpression kids(R"(/Kids\s*\[([^\]]*)\])");
        static const QRegularExpression reference(R"((\d+)\s+0\s+R)");
        static const QRegularExpression baseFont(R"(/BaseFont\s*/([^\s/<>\[\]()]+))");
        for (const QRegularExpressionMatch& kid :
             reference.globalMatch(kids.match(QString::fromLatin1(pages)).captured(1))) {
            const QByteArray page = file.Object(kid.captured(1).toInt());
            const QByteArray resources = file.Object(Reference(page, "Resources"));
            for (TextRun& run : TextRuns(StreamData(file.Object(Reference(page, "Contents"))))) {
                const QByteArray font = file.Object(Reference(resources, run.Font.toLatin1().constData()));
                runs.push_back({Reference(font, "ToUnicode"),
                                baseFont.match(QString::fromLatin1(font)).captured(1).toLatin1(), std::move(run)});
            }
        }
        break;
    }
    return runs;
}

// What the runs of one font tell of its unnamed glyphs.
struct Evidence {
    std::map<uint, std::set<uint>> CharactersOfGlyph;
    std::map<uint, std::set<uint>> GlyphsOfCharacter;
};

// Only the glyphs that the writer left unnamed, those of characters outside the 16-bit plane, need the drawn texts.
// So only the runs that have one are paired, each with the nearest unused text that has such a character and fits
// it: looking ahead first, then back, then further ahead. A text may have no run, where nothing of it could be seen,
// and a run may fit no text, where it was drawn otherwise; neither moves the others.
std::map<int, Evidence> Pair(const std::vector<FontRun>& runs, const std::map<int, FileFont>& fonts,
                             const QStringList& texts)
{
    std::vector<DrawnText> drawn;
    for (const QString& text : texts) {
        if (std::ranges::any_of(text, [](QChar unit) { return unit.isSurrogate(); }))
            drawn.push_back(ToDrawn(text));
    }
    constexpr qsizetype Reach = 16;
    const auto count = qsizetype(drawn.size());
    std::vector<bool> used(drawn.size(), false);
    std::map<int, Evidence> evidence;
    qsizetype next = 0;
    for (const auto& [map, baseFont, run] : runs) {
        const auto font = fonts.find(map);
        if (font == fonts.end() ||
            std::ranges::none_of(run.Glyphs, [&](uint glyph) { return IsUnnamed(glyph, font->second.Written); }))
            continue;
        std::vector<qsizetype> candidates;
        for (qsizetype text = next; text < std::min(next + Reach, count); ++text)
            candidates.push_back(text);
        for (qsizetype text = next - 1; text >= std::max<qsizetype>(next - Reach, 0); --text)
            candidates.push_back(text);
        for (qsizetype text = next + Reach; text < count; ++text)
            candidates.push_back(text);
        for (const qsizetype text : candidates) {
            const QList<uint>* characters =
                used[size_t(text)] ? nullptr : CharactersOf(run, font->second, drawn[size_t(text)]);
            if (!characters)
                continue;
            used[size_t(text)] = true;
            next = text + 1;
            for (size_t at = 0; at < run.Glyphs.size(); ++at) {
                const uint glyph = run.Glyphs[at];
                const uint character = (*characters)[qsizetype(at)];
                if (IsUnnamed(glyph, font->second.Written)) {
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

void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts, const QList<QRawFont>& drawingFonts)
{
    PdfFile file(pdf);
    if (!file.IsReadable())
        return;
    std::map<QByteArray, SourceFont> sources;
    for (const QRawFont& font : drawingFonts)
        sources.try_emplace(PostScriptName(font), font);
    const std::vector<FontRun> runs = RunsOf(file);
    std::map<int, FileFont> fonts;
    for (const auto& [map, baseFont, run] : runs) {
        const QByteArray object = file.Object(map);
        if (map < 0 || fonts.contains(map) || object.left(object.indexOf("stream")).contains("/Filter"))
            continue;
        const auto source = sources.find(NameKey(baseFont));
        fonts[map] = {ReadCharacterMap(StreamData(object)), source == sources.end() ? nullptr : &source->second};
    }

    // A font draws a character with one glyph. Where the runs disagree on that, one of them was taken for the wrong
    // text, and the glyph stays unnamed.
    const std::map<int, Evidence> evidence = Pair(runs, fonts, drawnTexts);
    bool changed = false;
    for (const auto& [number, font] : fonts) {
        CharacterMap map = OrdinaryNames(font.Written, font.Source);
        if (const auto found = evidence.find(number); found != evidence.end()) {
            for (const auto& [glyph, characters] : found->second.CharactersOfGlyph) {
                const char32_t character = *characters.begin();
                if (characters.size() == 1 && found->second.GlyphsOfCharacter.at(character).size() == 1)
                    map[glyph] = QString::fromUcs4(&character, 1);
            }
        }
        if (map != font.Written) {
            file.Replace(number, CharacterMapObject(number, map));
            changed = true;
        }
    }
    if (changed)
        file.Commit();
}

} // namespace refhost
