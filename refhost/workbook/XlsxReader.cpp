#include "refhost/workbook/Container.h"
#include "refhost/workbook/Readers.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>

namespace refhost {

namespace {

constexpr int MaxRows = 1 << 20;
constexpr int MaxColumns = 1 << 14;

/// One XML member of the archive, read from its root element down.
class Part
{
public:
    Part(const ZipArchive& archive, const QString& path) : m_xml(archive.Read(path)) { m_xml.readNextStartElement(); }

    /// Calls `visit` with each child of the current element. What it does not read of the child is skipped.
    template <class Visit>
    void ForEachChild(Visit visit)
    {
        constexpr int maxDepth = 64;
        if (++m_depth > maxDepth)
            throw DamagedWorkbook();
        while (m_xml.readNextStartElement()) {
            visit();
            if (m_xml.isStartElement())
                ForEachChild(Ignore);
        }
        if (m_xml.hasError())
            throw DamagedWorkbook();
        --m_depth;
    }

    template <class Visit>
    void ForEach(QStringView name, Visit visit)
    {
        ForEachChild([&] {
            if (Is(name))
                visit();
        });
    }

    bool Is(QStringView name) const { return m_xml.name() == name; }
    QString Text() { return m_xml.readElementText(); }

    /// By its local name, since strict and transitional files use different namespaces.
    QString Attribute(QStringView name) const
    {
        for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
            if (attribute.name() == name)
                return attribute.value().toString();
        }
        return {};
    }

private:
    static void Ignore() {}

    QXmlStreamReader m_xml;
    int m_depth = 0;
};

struct Relation {
    QString Id;
    QString Type;
    QString Path;
};

// The parts that a part refers to; the empty path is the archive itself.
std::vector<Relation> ReadRelations(const ZipArchive& archive, const QString& path)
{
    const QString folder = path.first(path.lastIndexOf('/') + 1);
    std::vector<Relation> relations;
    Part part(archive, folder + "_rels/" + path.sliced(folder.size()) + ".rels");
    part.ForEach(u"Relationship", [&] {
        const QString target = part.Attribute(u"Target");
        if (relations.size() > 0xFFFF)
            throw TooLargeWorkbook();
        relations.push_back({part.Attribute(u"Id"), part.Attribute(u"Type").section('/', -1),
                             QDir::cleanPath(target.startsWith('/') ? target.sliced(1) : folder + target)});
    });
    return relations;
}

std::optional<QString> FindPart(const std::vector<Relation>& relations, const QString& type, const QString& id = {})
{
    for (const Relation& relation : relations) {
        if (relation.Type == type && (id.isEmpty() || relation.Id == id))
            return relation.Path;
    }
    return {};
}

// A character that XML cannot hold is written as _x000D_.
QString Unescape(const QString& text)
{
    static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
    if (!text.contains(u"_x"))
        return text;
    QString plain;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : escape.globalMatch(text)) {
        plain += text.sliced(done, match.capturedStart() - done) + QChar(match.captured(1).toUShort(nullptr, 16));
        done = match.capturedEnd();
    }
    return plain + text.sliced(done);
}

// A plain text or the runs of a rich one, without its phonetic hints.
QString ReadText(Part& part)
{
    QString text;
    part.ForEachChild([&] {
        if (part.Is(u"t"))
            text += part.Text();
        else if (part.Is(u"r"))
            part.ForEach(u"t", [&] { text += part.Text(); });
    });
    return Unescape(text);
}

QStringList ReadSharedStrings(Part part)
{
    QStringList texts;
    part.ForEach(u"si", [&] {
        if (size_t(texts.size()) == SheetBuilder::MaxCells)
            throw TooLargeWorkbook();
        texts += ReadText(part);
    });
    return texts;
}

void ReadStyles(Part part, SheetBuilder& sheet)
{
    const auto formatId = [&] { return part.Attribute(u"numFmtId").toInt(); };
    part.ForEachChild([&] {
        if (part.Is(u"numFmts"))
            part.ForEach(u"numFmt", [&] { sheet.AddNumberFormat(formatId(), part.Attribute(u"formatCode")); });
        else if (part.Is(u"cellXfs"))
            part.ForEach(u"xf", [&] { sheet.AddStyle(formatId()); });
    });
}

CellValue ReadValue(Part& part, const QStringList& sharedStrings)
{
    const QString type = part.Attribute(u"t");
    QString value;
    bool hasFormula = false;
    part.ForEachChild([&] {
        if (part.Is(u"v"))
            value = Unescape(part.Text());
        else if (part.Is(u"is"))
            value = ReadText(part);
        else if (part.Is(u"f"))
            hasFormula = true;
    });

    if (type == u"str" || type == u"inlineStr" || type == u"d")
        return value;
    if (type == u"e" || (value.isEmpty() && hasFormula))
        return CellError();
    if (value.isEmpty())
        return value;
    if (type == u"b")
        return QString(value == u"0" ? "FALSE" : "TRUE");

    bool valid = false;
    if (type == u"s") {
        if (const uint index = value.toUInt(&valid); valid && index < sharedStrings.size())
            return sharedStrings[index];
    } else if (const double number = value.toDouble(&valid); valid) {
        return number;
    }
    throw DamagedWorkbook();
}

// The column of a reference such as "AB12", from 0; -1 when it has none.
int ColumnOf(const QString& reference)
{
    int column = 0;
    for (const QChar letter : reference.left(4)) {
        if (letter >= 'A' && letter <= 'Z')
            column = column * 26 + letter.unicode() - 'A' + 1;
    }
    return column - 1;
}

// A row or a cell that does not say where it is follows the one before.
void ReadRows(Part& part, const QStringList& sharedStrings, SheetBuilder& sheet)
{
    int row = -1;
    part.ForEach(u"row", [&] {
        const QString number = part.Attribute(u"r");
        row = number.isEmpty() ? row + 1 : std::max(number.toInt(), 0) - 1;
        if (row < 0 || row >= MaxRows)
            throw DamagedWorkbook();
        int column = -1;
        part.ForEach(u"c", [&] {
            const QString reference = part.Attribute(u"r");
            column = reference.isEmpty() ? column + 1 : ColumnOf(reference);
            if (column < 0 || column >= MaxColumns)
                throw DamagedWorkbook();
            const int style = part.Attribute(u"s").toInt();
            sheet.AddCell(column, row, style, ReadValue(part, sharedStrings));
        });
    });
}

QString FindFirstWorksheet(Part workbook, const std::vector<Relation>& relations)
{
    std::optional<QString> path;
    workbook.ForEach(u"sheets", [&] {
        workbook.ForEach(u"sheet", [&] {
            if (!path)
                path = FindPart(relations, "worksheet", workbook.Attribute(u"id"));
        });
    });
    if (!path)
        throw NotAWorkbook();
    return *path;
}

} // namespace

Sheet ReadXlsx(const QByteArray& file)
{
    const ZipArchive archive(file);
    const std::optional<QString> workbook =
        archive.Contains("_rels/.rels") ? FindPart(ReadRelations(archive, {}), "officeDocument") : std::nullopt;
    if (!workbook)
        throw NotAWorkbook();
    const std::vector<Relation> relations = ReadRelations(archive, *workbook);
    Part worksheet(archive, FindFirstWorksheet(Part(archive, *workbook), relations));

    SheetBuilder sheet;
    QStringList sharedStrings;
    if (const std::optional<QString> path = FindPart(relations, "styles"))
        ReadStyles(Part(archive, *path), sheet);
    if (const std::optional<QString> path = FindPart(relations, "sharedStrings"))
        sharedStrings = ReadSharedStrings(Part(archive, *path));
    worksheet.ForEach(u"sheetData", [&] { ReadRows(worksheet, sharedStrings, sheet); });
    return sheet.Take();
}

} // namespace refhost
