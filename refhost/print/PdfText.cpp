#include "refhost/print/PdfText.h"

#include <QRawFont>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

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

// One text object of a page's content: a run of glyphs of one font, as the writer draws each text item.
struct TextRun {
    QString Font;
    std::vector<uint> Glyphs;
    /// Where its own text begins, just after BT, and where it ends: at ET, or where the writer begins to draw the
    /// glyphs a second time. None where the run does not end.
    qsizetype TextAt = 0;
    qsizetype TextEnd = -1;
};

// Qt's writer begins each run with BT, names its font with Tf and shows its glyphs with Tj. To embolden a font that
// has no bold face it draws the glyphs a second time, in a span marked with the text that they stand for; those
// glyphs are no run's own.
std::vector<TextRun> TextRuns(const QByteArray& content)
{
    static const QRegularExpression token(
        R"(\bBT\b|\bET\b|\bBDC\b|\bEMC\b|/(\S+)\s+[-+.\d]+\s+Tf\b|<([0-9A-Fa-f\s]*)>\s*Tj\b)");
    std::vector<TextRun> runs;
    QString font;
    int spans = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(QString::fromLatin1(content))) {
        const QString word = match.captured(0);
        const bool open = !runs.empty() && runs.back().TextEnd < 0 && spans == 0;
        if (word == "BT") {
            runs.push_back({font, {}, match.capturedEnd(), -1});
        } else if (word == "ET" || word == "BDC") {
            if (open)
                runs.back().TextEnd = match.capturedStart();
            spans += word == "BDC" ? 1 : 0;
        } else if (word == "EMC") {
            spans = std::max(spans - 1, 0);
        } else if (match.hasCaptured(1)) {
            font = match.captured(1);
            if (!runs.empty())
                runs.back().Font = font;
        } else if (open) {
            const QString hex = match.captured(2).simplified().remove(' ');
            for (qsizetype at = 0; at + 4 <= hex.size(); at += 4)
                runs.back().Glyphs.push_back(hex.mid(at, 4).toUInt(nullptr, 16));
        }
    }
    return runs;
}

QByteArray Hex(const QString& text)
{
    QByteArray hex;
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

QByteArray StreamObject(int number, const QByteArray& data, bool compress = false)
{
    // qCompress puts the size before the zlib stream that PDF's filter reads.
    const QByteArray stream = compress ? qCompress(data).mid(4) : data;
    return QByteArray::number(number) + " 0 obj\n<< /Length " + QByteArray::number(stream.size()) +
           (compress ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + stream + "\nendstream\nendobj\n";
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

QByteArray CharacterMapObject(const CharacterMap& map)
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
            const QByteArray code = QByteArray::number(at->first, 16).rightJustified(4, '0').toUpper();
            stream += '<' + code + "> <" + Hex(at->second) + ">\n";
        }
        stream += "endbfchar\n";
    }
    return stream + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The font that a font of the file was made from: one of those that drew the texts, found by the PostScript name that
// the writer gives the file's font. It tells which characters share a glyph.
class SourceFont
{
public:
    explicit SourceFont(const QRawFont& font) : m_font(font) {}

    /// Zero where the font has no glyph for it.
    quint32 GlyphOf(char32_t character) const;
    /// The unified ideograph that the font draws with that glyph, where there is just one.
    std::optional<char32_t> OnlyIdeographWith(quint32 glyph) const;

private:
    QRawFont m_font;
    mutable std::unordered_map<char32_t, quint32> m_glyphs;
    /// By glyph, an ideograph drawn with it, or none where several are.
    mutable std::optional<std::unordered_map<quint32, std::optional<char32_t>>> m_ideographs;
};

quint32 SourceFont::GlyphOf(char32_t character) const
{
    const auto known = m_glyphs.find(character);
    if (known != m_glyphs.end())
        return known->second;
    const QList<quint32> glyphs = m_font.glyphIndexesForString(QString::fromUcs4(&character, 1));
    return m_glyphs[character] = glyphs.size() == 1 ? glyphs[0] : 0;
}

std::optional<char32_t> SourceFont::OnlyIdeographWith(quint32 glyph) const
{
    if (!m_ideographs) {
        m_ideographs.emplace();
        // The blocks of unified ideographs, of every plane.
        for (const auto& [first, last] :
             {std::pair(U'\x3400', U'\x4DBF'), std::pair(U'\x4E00', U'\x9FFF'), std::pair(U'\x20000', U'\x2A6DF'),
              std::pair(U'\x2A700', U'\x2EBEF'), std::pair(U'\x30000', U'\x323AF')}) {
            for (char32_t character = first; character <= last; ++character) {
                const quint32 glyph = GlyphOf(character);
                if (glyph == 0)
                    continue;
                const auto [entry, isNew] = m_ideographs->try_emplace(glyph, character);
                if (!isNew)
                    entry->second.reset();
            }
        }
    }
    const auto ideograph = m_ideographs->find(glyph);
    return ideograph == m_ideographs->end() ? std::nullopt : ideograph->second;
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

bool IsCompatibilityIdeograph(char32_t character)
{
    return (character >= 0xF900 && character <= 0xFAFF) || (character >= 0x2F800 && character <= 0x2FA1F);
}

bool IsRadicalOrStroke(char32_t character)
{
    return (character >= 0x2E80 && character <= 0x2FDF) || (character >= 0x31C0 && character <= 0x31EF);
}

// A radical or a compatibility ideograph reads as its ordinary ideograph, so that a text is found however it was
// typed: by its decomposition, or else as the one unified ideograph that the font draws alike.
char32_t Ordinary(char32_t character, const SourceFont* font)
{
    if (!IsCompatibilityIdeograph(character) && !IsRadicalOrStroke(character))
        return character;
    const QList<uint> decomposed = QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KC).toUcs4();
    if (decomposed.size() == 1 && decomposed[0] != character && QChar::script(decomposed[0]) == QChar::Script_Han)
        return decomposed[0];
    const std::optional<char32_t> ideograph = font ? font->OnlyIdeographWith(font->GlyphOf(character)) : std::nullopt;
    return ideograph.value_or(character);
}

// Any space reads as well as another.
bool ReadsAs(char32_t read, char32_t drawn)
{
    return read == drawn || (QChar::isSpace(read) && QChar::isSpace(drawn));
}

// The writer names a glyph by the lowest character of the 16-bit plane that the font draws with it, and leaves
// unnamed one that only characters outside that plane have.
std::optional<char32_t> WrittenName(uint glyph, const CharacterMap& written)
{
    const auto name = written.find(glyph);
    if (name == written.end())
        return std::nullopt;
    const QList<uint> named = name->second.toUcs4();
    return named.size() == 1 ? std::optional<char32_t>(named[0]) : std::nullopt;
}

// Joiners, controls and separators of lines, for which the writer draws no glyph. It draws a variation selector as a
// missing glyph, which a report leaves out.
bool DrawsNoGlyph(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

constexpr uint MissingGlyph = 0;

// What the file tells of one of its fonts, and what the runs that were paired with texts taught of it.
struct FileFont {
    CharacterMap Written;
    const SourceFont* Source = nullptr;
    /// The source's glyphs of the codes that the writer left unnamed, both ways.
    std::map<uint, quint32> GlyphOfUnnamed;
    std::map<quint32, uint> UnnamedOfGlyph;
    /// By code, the characters that paired runs drew with it, as they read.
    std::map<uint, std::vector<char32_t>> Drawn;
};

// Whether the run's codes can show those characters: each is the code of the glyph that the source font draws the
// character with. A code that the writer named is that of its name's glyph; an unnamed one is that of a glyph that
// only characters outside the 16-bit plane have, the same for every run. Where the source is not known, a code's
// name must read as the character.
bool Fits(const std::vector<uint>& codes, const QList<uint>& characters, const FileFont& font)
{
    if (codes.empty() || size_t(characters.size()) != codes.size())
        return false;
    const SourceFont* source = font.Source;
    std::map<uint, quint32> glyphOfUnnamed;
    std::map<quint32, uint> unnamedOfGlyph;
    for (size_t at = 0; at < codes.size(); ++at) {
        const uint code = codes[at];
        const char32_t character = characters[qsizetype(at)];
        const quint32 glyph = source ? source->GlyphOf(character) : 0;
        if (code == MissingGlyph || (source && glyph == 0)) {
            if (code != MissingGlyph || glyph != 0)
                return false;
            continue;
        }
        if (font.Written.contains(code)) {
            const std::optional<char32_t> name = WrittenName(code, font.Written);
            if (!name || (source ? source->GlyphOf(*name) != glyph
                                 : !ReadsAs(Ordinary(*name, nullptr), Ordinary(character, nullptr))))
                return false;
            continue;
        }
        if (character <= 0xFFFF)
            return false;
        if (!source)
            continue;
        const auto known = font.GlyphOfUnnamed.find(code);
        const auto knownCode = font.UnnamedOfGlyph.find(glyph);
        if ((known != font.GlyphOfUnnamed.end() && known->second != glyph) ||
            (knownCode != font.UnnamedOfGlyph.end() && knownCode->second != code) ||
            glyphOfUnnamed.try_emplace(code, glyph).first->second != glyph ||
            unnamedOfGlyph.try_emplace(glyph, code).first->second != code)
            return false;
    }
    return true;
}

struct FontRun {
    /// The number of the font's character map.
    int Map = -1;
    QByteArray BaseFont;
    /// The index of its page.
    size_t Page = 0;
    TextRun Run;
    /// The characters of the text that it shows, glyph by glyph, as they read; empty where no text was found for it.
    QList<uint> Characters;
};

struct Page {
    int Contents = -1;
    QByteArray Content;
};

// The runs of all pages in order.
std::vector<FontRun> RunsOf(const PdfFile& file, std::vector<Page>& pages)
{
    std::vector<FontRun> runs;
    for (int number = 1; number < file.Count(); ++number) {
        const QByteArray pageTree = file.Object(number);
        if (!pageTree.contains("/Type /Pages"))
            continue;
        static const QRegularExpression kids(R"(/Kids\s*\[([^\]]*)\])");
        static const QRegularExpression reference(R"((\d+)\s+0\s+R)");
        static const QRegularExpression baseFont(R"(/BaseFont\s*/([^\s/<>\[\]()]+))");
        for (const QRegularExpressionMatch& kid :
             reference.globalMatch(kids.match(QString::fromLatin1(pageTree)).captured(1))) {
            const QByteArray page = file.Object(kid.captured(1).toInt());
            const QByteArray resources = file.Object(Reference(page, "Resources"));
            const int contents = Reference(page, "Contents");
            pages.push_back({contents, StreamData(file.Object(contents))});
            for (TextRun& run : TextRuns(pages.back().Content)) {
                const QByteArray font = file.Object(Reference(resources, run.Font.toLatin1().constData()));
                runs.push_back({Reference(font, "ToUnicode"),
                                baseFont.match(QString::fromLatin1(font)).captured(1).toLatin1(),
                                pages.size() - 1,
                                std::move(run),
                                {}});
            }
        }
        break;
    }
    return runs;
}

// A drawn text as a run may show it: without the characters that draw no glyph, or with them all.
struct DrawnText {
    QList<uint> Printed;
    QList<uint> All;
};

// Each run is paired with the nearest unused text that it fits: looking ahead first, then back, then further ahead.
// A text may have no run, where nothing of it could be seen, and a run may fit no text, where it was drawn otherwise;
// neither moves the others. What a pair shows is learnt for its font.
void Pair(std::vector<FontRun>& runs, std::map<int, FileFont>& fonts, const QStringList& texts)
{
    std::vector<DrawnText> drawn;
    for (const QString& text : texts) {
        DrawnText each{text.toUcs4(), text.toUcs4()};
        each.Printed.removeIf([](uint character) { return DrawsNoGlyph(character); });
        drawn.push_back(std::move(each));
    }
    constexpr qsizetype Reach = 16;
    const auto count = qsizetype(drawn.size());
    std::vector<bool> used(drawn.size(), false);
    qsizetype next = 0;
    for (FontRun& run : runs) {
        const auto font = fonts.find(run.Map);
        if (font == fonts.end() || run.Run.Glyphs.empty())
            continue;
        std::vector<qsizetype> candidates;
        for (qsizetype text = next; text < std::min(next + Reach, count); ++text)
            candidates.push_back(text);
        for (qsizetype text = next - 1; text >= std::max<qsizetype>(next - Reach, 0); --text)
            candidates.push_back(text);
        for (qsizetype text = next + Reach; text < count; ++text)
            candidates.push_back(text);
        for (const qsizetype text : candidates) {
            const DrawnText& each = drawn[size_t(text)];
            const QList<uint>* characters = nullptr;
            for (const QList<uint>* variant : {&each.Printed, &each.All}) {
                if (!characters && !used[size_t(text)] && Fits(run.Run.Glyphs, *variant, font->second))
                    characters = variant;
            }
            if (!characters)
                continue;
            used[size_t(text)] = true;
            next = text + 1;
            FileFont& learnt = font->second;
            for (size_t at = 0; at < run.Run.Glyphs.size(); ++at) {
                const uint code = run.Run.Glyphs[at];
                const char32_t character = (*characters)[qsizetype(at)];
                run.Characters += Ordinary(character, learnt.Source);
                if (code == MissingGlyph)
                    continue;
                learnt.Drawn[code].push_back(run.Characters.back());
                if (learnt.Source && !learnt.Written.contains(code)) {
                    learnt.GlyphOfUnnamed[code] = learnt.Source->GlyphOf(character);
                    learnt.UnnamedOfGlyph[learnt.Source->GlyphOf(character)] = code;
                }
            }
            break;
        }
    }
}

// The character drawn most often with a code; of those drawn as often, the first.
std::optional<char32_t> MostDrawn(const std::vector<char32_t>& drawn)
{
    std::optional<char32_t> most;
    int mostCount = 0;
    std::map<char32_t, int> counts;
    for (const char32_t character : drawn) {
        const int count = ++counts[character];
        if (count > mostCount) {
            most = character;
            mostCount = count;
        }
    }
    return most;
}

// Each code reads as the character that the paired runs drew with it. A code that no paired run showed reads as the
// one character of all the texts that the source font draws with its glyph, where there is one, and else as the
// writer named it, in its ordinary form.
CharacterMap Names(const FileFont& font, const QStringList& texts)
{
    std::map<quint32, std::set<char32_t>> drawnWithGlyph;
    if (font.Source) {
        for (const QString& text : texts) {
            for (const uint character : text.toUcs4())
                drawnWithGlyph[font.Source->GlyphOf(character)].insert(Ordinary(character, font.Source));
        }
    }
    CharacterMap names = font.Written;
    for (auto& [code, text] : names) {
        const std::optional<char32_t> name = WrittenName(code, font.Written);
        if (code == MissingGlyph || !name || font.Drawn.contains(code))
            continue;
        const auto drawn = font.Source ? drawnWithGlyph.find(font.Source->GlyphOf(*name)) : drawnWithGlyph.end();
        const char32_t read = drawn != drawnWithGlyph.end() && drawn->second.size() == 1 ? *drawn->second.begin()
                                                                                         : Ordinary(*name, font.Source);
        text = QString::fromUcs4(&read, 1);
    }
    for (const auto& [code, drawn] : font.Drawn) {
        const char32_t read = *MostDrawn(drawn);
        names[code] = QString::fromUcs4(&read, 1);
    }
    return names;
}

// Where a paired run shows a character that its code's name does not read as, since the font draws another character
// of the file with the same glyph, the run is marked with the text that it stands for.
std::vector<std::pair<qsizetype, QByteArray>> TextMarks(const FontRun& run, const CharacterMap& names)
{
    bool misread = false;
    QString text;
    for (size_t at = 0; at < run.Run.Glyphs.size() && !run.Characters.isEmpty(); ++at) {
        const uint code = run.Run.Glyphs[at];
        const char32_t character = run.Characters[qsizetype(at)];
        if (code == MissingGlyph)
            continue;
        const std::optional<char32_t> name = WrittenName(code, names);
        misread = misread || !name || !ReadsAs(*name, character);
        text += QString::fromUcs4(&character, 1);
    }
    if (!misread || run.Run.TextEnd < 0)
        return {};
    return {{run.Run.TextAt, "\n/Span << /ActualText <FEFF" + Hex(text) + "> >> BDC"}, {run.Run.TextEnd, "EMC\n"}};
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
    std::vector<Page> pages;
    std::vector<FontRun> runs = RunsOf(file, pages);
    std::map<int, FileFont> fonts;
    for (const FontRun& run : runs) {
        const QByteArray object = file.Object(run.Map);
        if (run.Map < 0 || fonts.contains(run.Map) || object.left(object.indexOf("stream")).contains("/Filter"))
            continue;
        const auto source = sources.find(NameKey(run.BaseFont));
        fonts[run.Map] = {ReadCharacterMap(StreamData(object)), source == sources.end() ? nullptr : &source->second};
    }
    Pair(runs, fonts, drawnTexts);

    bool changed = false;
    std::map<int, CharacterMap> names;
    for (const auto& [number, font] : fonts) {
        names[number] = Names(font, drawnTexts);
        if (names[number] != font.Written) {
            file.Replace(number, StreamObject(number, CharacterMapObject(names[number])));
            changed = true;
        }
    }
    // Marks are put in from the end of a page, so that the places of those before stay as they were.
    std::map<size_t, std::map<qsizetype, QByteArray>> marks;
    for (const FontRun& run : runs) {
        if (const auto font = names.find(run.Map); font != names.end()) {
            for (const auto& [at, mark] : TextMarks(run, font->second))
                marks[run.Page][at] += mark;
        }
    }
    for (const auto& [page, pageMarks] : marks) {
        QByteArray content = pages[page].Content;
        for (auto mark = pageMarks.rbegin(); mark != pageMarks.rend(); ++mark)
            content.insert(mark->first, mark->second);
        file.Replace(pages[page].Contents, StreamObject(pages[page].Contents, content, true));
        changed = true;
    }
    if (changed)
        file.Commit();
}

} // namespace refhost
