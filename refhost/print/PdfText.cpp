#include "refhost/print/PdfText.h"

#include <QRegularExpression>
#include <QtEndian>

#include <map>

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

// Qt's writer begins each run with BT, names its font with Tf and shows its glyphs with Tj.
std::vector<TextRun> TextRuns(const QByteArray& content)
{
    static const QRegularExpression token(R"(\bBT\b|/(\S+)\s+[-+.\d]+\s+Tf\b|<([0-9A-Fa-f\s]*)>\s*Tj\b)");
    std::vector<TextRun> runs;
    QString font;
    for (const QRegularExpressionMatch& match : token.globalMatch(QString::fromLatin1(content))) {
        if (match.captured(0) == "BT") {
            runs.push_back({font, {}});
        } else if (match.hasCaptured(1)) {
            font = match.captured(1);
            if (!runs.empty())
                runs.back().Font = font;
        } else if (!runs.empty()) {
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

} // namespace

void MapGlyphsToDrawnText(QByteArray& pdf, const QStringList& drawnTexts)
{
    PdfFile file(pdf);
    if (!file.IsReadable())
        return;

    // The runs of all pages in order, each with the character map of its font.
    std::vector<std::pair<int, TextRun>> runs;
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
    if (runs.size() != size_t(drawnTexts.size()))
        return;

    std::map<int, CharacterMap> drawn;
    for (size_t index = 0; index < runs.size(); ++index) {
        const auto& [map, run] = runs[index];
        const QList<uint> characters = drawnTexts[qsizetype(index)].toUcs4();
        if (map < 0 || size_t(characters.size()) != run.Glyphs.size())
            continue;
        for (size_t at = 0; at < run.Glyphs.size(); ++at) {
            const char32_t character = characters[qsizetype(at)];
            drawn[map].try_emplace(run.Glyphs[at], QString::fromUcs4(&character, 1));
        }
    }
    bool changed = false;
    for (const auto& [number, glyphs] : drawn) {
        const QByteArray object = file.Object(number);
        if (object.left(object.indexOf("stream")).contains("/Filter"))
            continue;
        CharacterMap map = ReadCharacterMap(StreamData(object));
        const CharacterMap before = map;
        for (const auto& [glyph, text] : glyphs)
            map[glyph] = text;
        if (map != before) {
            file.Replace(number, CharacterMapObject(number, map));
            changed = true;
        }
    }
    if (changed)
        file.Commit();
}

} // namespace refhost
