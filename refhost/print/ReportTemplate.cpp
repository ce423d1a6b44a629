#include "refhost/print/ReportTemplate.h"

#include "platform/Money.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace refhost {

namespace {

Exception BadFile(const QString& path, const QString& reason)
{
    return Exception(Format("打印模板文件[%s]有误：%s", QDir::toNativeSeparators(path), reason));
}

struct Element {
    QString Path;
    QString Name;
    QXmlStreamAttributes Attributes;

    QString Text(const QString& attribute) const { return Attributes.value(attribute).toString(); }
    Exception Invalid(const QString& attribute) const { return BadFile(Path, Format("%s的%s无效。", Name, attribute)); }

    double Number(const QString& attribute, double lowest, double highest) const
    {
        bool valid = false;
        const double number = Text(attribute).toDouble(&valid);
        if (!(valid && number >= lowest && number <= highest))
            throw Invalid(attribute);
        return number;
    }

    template <class Value>
    Value Choice(const QString& attribute, const QHash<QString, Value>& choices) const
    {
        if (!choices.contains(Text(attribute)))
            throw Invalid(attribute);
        return choices[Text(attribute)];
    }
};

// All elements of a file in their order, the root first.
std::vector<Element> ReadElements(const QString& path, const QString& root)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BadFile(path, file.errorString());
    std::vector<Element> elements;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elements.push_back({path, xml.name().toString(), xml.attributes()});
    }
    if (xml.hasError())
        throw BadFile(path, Format("第%d行无法识别。", xml.lineNumber()));
    if (elements.empty() || elements.front().Name != root)
        throw BadFile(path, Format("根元素应为%s。", root));
    return elements;
}

QPageLayout ReadPage(const QString& path)
{
    const Element printer = ReadElements(path, "printer").front();
    const double margin = printer.Number("margin", 0, 40);
    return QPageLayout(
        QPageSize(printer.Choice<QPageSize::PageSizeId>("paper", {{"A4", QPageSize::A4}, {"A3", QPageSize::A3}})),
        printer.Choice<QPageLayout::Orientation>(
            "orientation", {{"landscape", QPageLayout::Landscape}, {"portrait", QPageLayout::Portrait}}),
        {margin, margin, margin, margin}, QPageLayout::Millimeter);
}

// The report's rows are one for each record and a last one for the totals.
void AddColumn(TableReport& report, const Element& column, const MemDataSet& data)
{
    enum Shows { Text, Amount, Sum, Rate };
    const Shows shows =
        column.Choice<Shows>("shows", {{"text", Text}, {"amount", Amount}, {"sum", Sum}, {"rate", Rate}});
    const QString field = column.Text("field");
    report.Columns.push_back({column.Text("caption"), column.Number("width", 1, 1000), shows != Text});

    Money total;
    for (int record = 0; record < data.RecordCount(); ++record) {
        QStringList& row = report.Rows[record];
        if (shows == Text) {
            row += data.DisplayText(record, field).replace(CRLF, "\n");
            continue;
        }
        const Money value = Money::FromDouble(data.Number(record, field));
        total += value;
        row += shows == Rate ? FloatToStr((value * 100).ToDouble()) + '%' : value.ToString();
    }
    report.Rows.back() += shows == Sum ? total.ToString() : column.Text("totalsLabel");
}

} // namespace

PrintJob FillTemplate(const TemplateFiles& files, const MemDataSet& data, const ReportParams& params)
{
    const std::vector<Element> form = ReadElements(files.Template, "report");
    const Element config = ReadElements(files.Config, "config").front();

    PrintJob job{.Name = params.Expand(config.Text("jobName")), .Page = ReadPage(files.PrinterSet)};
    TableReport& report = job.Report;
    report.Title = params.Expand(form.front().Text("title"));
    report.FontSize = config.Number("fontSize", 4, 20);
    for (const Element& line : form) {
        if (line.Name == "head" || line.Name == "foot") {
            (line.Name == "head" ? report.HeadLines : report.FootLines)
                .push_back({params.Expand(line.Text("left")), params.Expand(line.Text("right"))});
        }
    }

    report.Rows.resize(data.RecordCount() + 1);
    for (const Element& column :
         ReadElements(QFileInfo(files.Config).dir().filePath(config.Text("columns")), "columns")) {
        if (column.Name == "column")
            AddColumn(report, column, data);
    }
    return job;
}

} // namespace refhost
