/*
 * Lays a titled table out on pages and paints it through a QPainter, onto a paged device or into a
 * PDF file held in memory. Building a Pages object makes the texts drawable, shares out the column
 * widths and decides the page breaks; painting a page afterwards only reads these results.
 * Measuring and painting share one painter, and its current font counts in both. For a PDF the
 * whole painting runs twice: once on the writer, then on a recorder with the same metrics, whose
 * texts and fonts are used to correct the finished bytes.
 */
#include "refhost/print/TableReport.h"

#include "refhost/print/PdfText.h"

#include "platform/Exception.h"
#include "platform/Look.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <set>

namespace refhost {

namespace {

// Lengths are tenths of a point, so that the pages break alike on every device.
constexpr double Point = 10;
constexpr double TitleSize = 15 * Point;
constexpr double TitleHeight = 28 * Point;
constexpr double LineSize = 8.5 * Point;
constexpr double LineHeight = 14 * Point;
constexpr double Gap = 4 * Point;
constexpr QMarginsF CellPadding(1.2 * Point, 2 * Point, 1.2 * Point, 2 * Point);
constexpr QColor HeadColor(0xEE, 0xEE, 0xEE);

// The size is in tenths of a point and loses its fraction, so type shrunk to fit never comes out
// larger than asked. The floor of 1 keeps the font valid when a long number meets a very narrow
// column.
QFont ReportFont(double size, bool bold = false)
{
    QFont font = SongFont(std::max(int(size), 1));
    font.setBold(bold);
    // Hinting would round the advances to the device's dots, and the same text could then wrap
    // differently on another device.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaping swaps the digits next to a letter for variants, which a PDF file cannot map back to text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The second range lies beyond 16 bits, so the test needs whole code points and not the QChar
// halves of a surrogate pair.
bool IsVariationSelector(char32_t character)
{
    return (character >= 0xFE00 && character <= 0xFE0F) || (character >= 0xE0100 && character <= 0xE01EF);
}

// The report is drawn without shaping, which would draw a variation selector as a box and a combining mark beside its
// letter. So a letter and its marks are drawn composed where they have a composed form, and selectors, which no font
// can use without shaping, are left out.
QString Printable(const QString& text)
{
    QString printable;
    QList<uint> cluster;
    // Only a letter with marks is normalized: e followed by U+0301 becomes é. A character that
    // stands alone stays as it is, because NFC would exchange some, such as the CJK compatibility
    // ideographs, for other characters.
    const auto flush = [&] {
        const QString drawn = QString::fromUcs4(reinterpret_cast<const char32_t*>(cluster.constData()), cluster.size());
        printable += cluster.size() > 1 ? drawn.normalized(QString::NormalizationForm_C) : drawn;
        cluster.clear();
    };
    for (const uint character : text.toUcs4()) {
        if (IsVariationSelector(character))
            continue;
        // A mark joins the cluster of the letter before it, and everything else closes that
        // cluster first. At the first character the cluster is still empty and the flush adds
        // nothing.
        if (!QChar::isMark(character))
            flush();
        cluster += character;
    }
    // No further character comes to close the last cluster.
    flush();
    return printable;
}

// Works on its own copy, so the caller's report keeps its texts. Pages measures and paints from
// the converted copy alone; heights taken from the raw texts could differ from what is drawn.
TableReport Printable(TableReport report)
{
    report.Title = Printable(report.Title);
    for (std::vector<TableReport::Line>* lines : {&report.HeadLines, &report.FootLines}) {
        for (TableReport::Line& line : *lines) {
            line.Left = Printable(line.Left);
            line.Right = Printable(line.Right);
        }
    }
    for (TableReport::Column& column : report.Columns)
        column.Caption = Printable(column.Caption);
    for (QStringList& row : report.Rows) {
        for (QString& cell : row)
            cell = Printable(cell);
    }
    return report;
}

// Breaks inside a word when the word alone is wider than the column. RowHeight and PaintRow both
// use it, so a cell is drawn with the line breaks it was measured with.
QTextOption Wrapped(Qt::Alignment alignment)
{
    QTextOption option(alignment | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Page breaks are fixed in the constructor, so Count holds before anything is painted. The painter
// must already be active and scaled to tenths of a point, and it must outlive this object.
class Pages
{
public:
    Pages(const TableReport& report, QPainter& painter, QSizeF size);

    int Count() const { return int(m_firstRows.size()); }
    void Paint(int page);

private:
    enum class RowKind { Heads, Data };

    void BreakPages();
    double RowHeight(const QStringList& cells, RowKind kind);
    void PaintRow(const QStringList& cells, RowKind kind, double height);
    void PaintNumber(const QRectF& box, const QString& text);
    void PaintLines(const std::vector<TableReport::Line>& lines);

    const TableReport m_report;
    QPainter& m_painter;
    const QSizeF m_size;
    const QFont m_tableFont;
    // Built from m_tableFont, so it has to stay declared after it.
    const QFontMetricsF m_metrics;
    QStringList m_captions;
    std::vector<double> m_widths;
    double m_headsHeight = 0;
    // One height for each row of the report, in the same order; Paint relies on the equal index.
    std::vector<double> m_heights;
    // The index of the first row on each page. It starts with 0, so a report without rows still
    // gets one page with its title, heads and foot lines.
    std::vector<size_t> m_firstRows{0};
    // The upper edge of whatever is painted next. PaintLines and PaintRow move it down by what
    // they used.
    double m_top = 0;
};

Pages::Pages(const TableReport& report, QPainter& painter, QSizeF size)
    : m_report(Printable(report)), m_painter(painter), m_size(size), m_tableFont(ReportFont(report.FontSize * Point)),
      m_metrics(m_tableFont, painter.device())
{
    // Widths are shares of the sum: 1, 1 and 2 on a page 4000 wide give 1000, 1000 and 2000. A sum
    // of zero gives zero widths instead of a division by zero.
    double total = 0;
    for (const TableReport::Column& column : report.Columns)
        total += column.Width;
    for (const TableReport::Column& column : m_report.Columns) {
        m_captions += column.Caption;
        m_widths.push_back(total > 0 ? size.width() * column.Width / total : 0);
    }
    BreakPages();
}

void Pages::BreakPages()
{
    // RowHeight measures with the painter's current font, so the table font must be set before the
    // first call.
    m_painter.setFont(m_tableFont);
    m_headsHeight = RowHeight(m_captions, RowKind::Heads);
    // What is left for data rows on each page. The extra line height is for the page number at the
    // bottom. With a height of 8420, two head lines and heads 200 high: 8420 - 280 - 420 - 80 -
    // 200 = 7440.
    const double room =
        m_size.height() - TitleHeight - double(m_report.HeadLines.size() + 1) * LineHeight - 2 * Gap - m_headsHeight;

    double used = 0;
    for (const QStringList& row : m_report.Rows) {
        const size_t index = m_heights.size();
        // The foot lines stay with the last row.
        const double foot = index + 1 == m_report.Rows.size() ? double(m_report.FootLines.size()) * LineHeight : 0;
        // A row higher than a whole page is cut to the room, so it cannot run over the page
        // number.
        m_heights.push_back(std::min(RowHeight(row, RowKind::Data), room - foot));
        // The test for `used` keeps an oversized row from leaving an empty page before it. With a
        // room of 1000, 800 used and foot lines of 140, a last row of 150 moves to a new page,
        // since 1090 is too much, though the row alone would fit.
        if (used > 0 && used + m_heights.back() + foot > room) {
            m_firstRows.push_back(index);
            used = 0;
        }
        used += m_heights.back();
    }
}

double Pages::RowHeight(const QStringList& cells, RowKind kind)
{
    // Starting from one line of type gives blank rows, and rows of numbers only, a normal height.
    double height = m_metrics.height();
    for (size_t column = 0; column < m_widths.size(); ++column) {
        // A number shrinks to one line and never wraps, so it cannot raise the row. The caption
        // above it does wrap and is measured.
        if (kind == RowKind::Data && m_report.Columns[column].IsNumber)
            continue;
        const QRectF box = QRectF(0, 0, m_widths[column], m_size.height()) - CellPadding;
        // A row with fewer cells than columns yields empty texts here, as it does in PaintRow.
        height = std::max(height, m_painter.boundingRect(box, cells.value(column), Wrapped(Qt::AlignLeft)).height());
    }
    return height + CellPadding.top() + CellPadding.bottom();
}

// Pages count from 0. Each call sets the pen, the fonts and m_top afresh, so it depends on nothing
// the page before left behind.
void Pages::Paint(int page)
{
    m_painter.setPen(QPen(Qt::black, 0.4 * Point));
    m_painter.setFont(ReportFont(TitleSize, true));
    m_painter.drawText(QRectF(0, 0, m_size.width(), TitleHeight), Qt::AlignHCenter | Qt::AlignTop, m_report.Title);
    m_top = TitleHeight;
    PaintLines(m_report.HeadLines);
    m_top += Gap;

    const bool isLast = page + 1 == Count();
    // PaintLines leaves its own smaller font on the painter.
    m_painter.setFont(m_tableFont);
    PaintRow(m_captions, RowKind::Heads, m_headsHeight);
    // A page's rows end where the next page's begin; on the last page they end with the report.
    for (size_t row = m_firstRows[page]; row < (isLast ? m_heights.size() : m_firstRows[page + 1]); ++row)
        PaintRow(m_report.Rows[row], RowKind::Data, m_heights[row]);
    m_top += Gap;
    if (isLast)
        PaintLines(m_report.FootLines);

    m_painter.setFont(ReportFont(LineSize));
    // Aligned to the bottom of the whole page, in the line that BreakPages held back from the
    // rows.
    m_painter.drawText(QRectF(QPointF(), m_size), Qt::AlignHCenter | Qt::AlignBottom,
                       Format("第%d页 共%d页", page + 1, Count()));
}

void Pages::PaintRow(const QStringList& cells, RowKind kind, double height)
{
    m_painter.setBrush(kind == RowKind::Heads ? QBrush(HeadColor) : Qt::NoBrush);
    double left = 0;
    // The step adds the width of the column just drawn and only then moves on to the next.
    for (size_t column = 0; column < m_widths.size(); left += m_widths[column++]) {
        const QRectF cell(left, m_top, m_widths[column], height);
        m_painter.drawRect(cell);
        if (kind == RowKind::Data && m_report.Columns[column].IsNumber)
            PaintNumber(cell - CellPadding, cells.value(column));
        else
            m_painter.drawText(cell - CellPadding, cells.value(column), Wrapped(Qt::AlignHCenter));
    }
    m_top += height;
}

void Pages::PaintNumber(const QRectF& box, const QString& text)
{
    const double width = m_metrics.horizontalAdvance(text);
    // The type shrinks in proportion: at size 80, a text 500 wide in a box of 400 is drawn at 64.
    if (width > box.width())
        m_painter.setFont(ReportFont(m_tableFont.pixelSize() * box.width() / width));
    m_painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
    // The next cells of the row draw with the painter's current font, so the table font must come
    // back.
    if (width > box.width())
        m_painter.setFont(m_tableFont);
}

void Pages::PaintLines(const std::vector<TableReport::Line>& lines)
{
    m_painter.setFont(ReportFont(LineSize));
    for (const TableReport::Line& line : lines) {
        const QRectF box(0, m_top, m_size.width(), LineHeight);
        QRectF right;
        // The right text goes first, as its drawn width decides what the left one may take: on a
        // page 5000 wide, a right text of 1200 leaves 5000 - 1200 - 40 = 3760, and a longer left
        // text ends in an ellipsis.
        m_painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, line.Right, &right);
        const int room = int(box.width() - right.width() - Gap);
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                           m_painter.fontMetrics().elidedText(line.Left, Qt::ElideRight, room));
        m_top += LineHeight;
    }
}

// Measures as the PDF writer does, so that the painter hands it the same text runs, which it keeps.
class RunRecorder : public QPaintDevice, QPaintEngine
{
public:
    // With all features claimed, the painter hands its drawing over directly instead of emulating
    // what an engine lacks.
    explicit RunRecorder(const QPaintDevice& model) : QPaintEngine(AllFeatures), m_model(model) {}

    QStringList Texts;

    // The device is its own engine; the cast is needed because this const method must return a
    // mutable pointer.
    QPaintEngine* paintEngine() const override { return const_cast<RunRecorder*>(this); }
    // False would make QPainter::begin fail, and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    QList<QRawFont> Fonts;

    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        Texts += item.text();
        // The item does not tell the fonts that draw its characters; a layout of the same text finds them alike.
        QTextLayout layout(item.text(), item.font());
        // A layout yields glyph runs only once it has a line.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // Each pair of family and style enters Fonts once, at its first use, while Texts keeps
            // repeated texts.
            if (m_fontNames.insert(run.rawFont().familyName() + '\n' + run.rawFont().styleName()).second)
                Fonts += run.rawFont();
        }
    }
    // Borders and fills carry no text, so all shapes are dropped.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

protected:
    // Size and resolution come from the model, so PaintPages finds the same scale and page size
    // and breaks the pages as it did on the writer.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_model.width();
        case PdmHeight:
            return m_model.height();
        case PdmWidthMM:
            return m_model.widthMM();
        case PdmHeightMM:
            return m_model.heightMM();
        case PdmNumColors:
            return m_model.colorCount();
        case PdmDepth:
            return m_model.depth();
        case PdmDpiX:
            return m_model.logicalDpiX();
        case PdmDpiY:
            return m_model.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_model.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_model.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(m_model.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            // Carries the fraction that the whole-number ratio above loses.
            return int(m_model.devicePixelRatio() * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Held by reference: the model must outlive the recorder.
    const QPaintDevice& m_model;
    std::set<QString> m_fontNames;
};

bool PaintPages(const TableReport& report, QPaintDevice& device, const std::function<bool()>& newPage)
{
    InstallFontSubstitutes();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Device dots in a tenth of a point. At 1200 dpi it is 1200 / 720, so 9600 dots across become
    // a page 5760 wide, which is 576 points.
    const double scale = device.logicalDpiX() / (72 * Point);
    painter.scale(scale, scale);

    Pages pages(report, painter, QSizeF(device.width(), device.height()) / scale);
    for (int page = 0; page < pages.Count(); ++page) {
        // The device begins with its first page open, so a new one is asked for only between
        // pages.
        if (page > 0 && !newPage())
            return false;
        pages.Paint(page);
    }
    // Ending the painter also makes the PDF writer complete its file, so the bytes are ready once
    // this returns.
    return painter.end();
}

} // namespace

bool PaintReport(const TableReport& report, QPagedPaintDevice& device)
{
    return PaintPages(report, device, [&] { return device.newPage(); });
}

QByteArray ToPdf(const TableReport& report, const QPageLayout& page)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(report.Title);
    // Must precede the painting, which takes the page size for its breaks from the device.
    writer.setPageLayout(page);
    if (!PaintReport(report, writer))
        throw Exception("无法生成PDF文件。");
    // The writer maps a glyph back to the first character of the plane of 16-bit codes that the font draws with it:
    // none for one outside that plane, for 金 the radical of that shape, and for 胶 another ideograph. The drawn texts
    // and their fonts tell the character that each glyph was drawn for.
    RunRecorder recorder(writer);
    // The recorder needs no real pages, so every request for a new one succeeds.
    PaintPages(report, recorder, [] { return true; });
    MapGlyphsToDrawnText(pdf, recorder.Texts, recorder.Fonts);
    return pdf;
}

} // namespace refhost
