/*
 * Paints the cells, the header and the frame of the tree. The header and the item delegate hand
 * their drawing back to PaintHeaderCell and PaintCell, which share TextArea and PaintText. The
 * leading run of columns marked Fixed is painted again at its unscrolled place once the view has
 * moved sideways, and the header treats the pointer there to match.
 */
#include "platform/controls/VirtualStringTree.h"

#include "platform/controls/Brindle.h"
#include "platform/controls/KivoPanel.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int TextMargin = 6;
constexpr int CheckBoxWidth = 28;
constexpr int SortGlyphWidth = 12;

// The margin is on the side that the text is aligned to; on the other it may run almost to the line.
QRect TextArea(const QRect& cell, Qt::Alignment alignment)
{
    // For a cell from 0 to 99, left-aligned text gets 6 to 98, right-aligned text 1 to 93 and
    // centred text 1 to 98. The alignment is compared whole, so a value combined with a vertical
    // flag gets the 1 pixel margin on both sides.
    return cell.adjusted(alignment == Qt::AlignLeft ? TextMargin : 1, 0, alignment == Qt::AlignRight ? -TextMargin : -1,
                         0);
}

// A Chinese text that is too wide takes a second line where the row has room. Numbers and codes are never split.
void PaintText(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int flags = int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip;
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    const int lineHeight = painter.fontInfo().pixelSize() + 2;
    const bool chinese = std::ranges::any_of(text, [](QChar c) { return c.script() == QChar::Script_Han; });
    // With a 12 pixel font a line takes 14 pixels, so the second line needs an area at least 28
    // high. Otherwise the elided text is drawn on one line.
    if (shown == text || !chinese || area.height() < 2 * lineHeight)
        return painter.drawText(area, flags, shown);

    // The split starts in the middle, rounded up, so 7 characters begin as 4 and 3. It then moves
    // left until the first part fits and no surrogate pair is cut; what the second line cannot
    // hold is elided.
    qsizetype first = (text.size() + 1) / 2;
    while (first > 0 && (metrics.horizontalAdvance(text.left(first)) > area.width() ||
                         (first < text.size() && text[first].isLowSurrogate())))
        --first;
    // The two lines meet at the vertical centre. In an area from 0 to 39 with 14 pixel lines, the
    // first covers 6 to 19 and the second 20 to 33.
    const QRect line(area.left(), area.center().y() - lineHeight + 1, area.width(), lineHeight);
    painter.drawText(line, flags, text.left(first));
    painter.drawText(line.translated(0, lineHeight), flags,
                     metrics.elidedText(text.mid(first), Qt::ElideRight, area.width()));
}

} // namespace

class TVirtualStringTree::Delegate : public QStyledItemDelegate
{
public:
    explicit Delegate(TVirtualStringTree* tree) : QStyledItemDelegate(tree), m_tree(*tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_tree.PaintCell(*painter, index.row(), index.column(), option.rect,
                         option.state.testFlag(QStyle::State_Selected));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Adds 12 pixels, so that a column fitted to its contents has room for the margins that
        // TextArea takes off.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * TextMargin, 0);
    }

private:
    TVirtualStringTree& m_tree;
};

class TVirtualStringTree::Header : public QHeaderView
{
public:
    explicit Header(TVirtualStringTree* tree) : QHeaderView(Qt::Horizontal, tree), m_tree(*tree) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QHeaderView::paintEvent(event);
        // The place in the viewport where the last section ends. With a length of 300, an offset
        // of 50 and a width of 400, the strip from 250 to the right edge is filled.
        const int end = length() - offset();
        QPainter painter(viewport());
        painter.fillRect(end, 0, width() - end, height(), m_tree.m_headerColor);
        // Painted after the base class to cover the sections that have scrolled underneath. At
        // offset 0 they already lie in their place.
        for (int column = 0; offset() > 0 && column < m_tree.ColumnCount() && m_tree.Column(column).Fixed; ++column) {
            if (!isSectionHidden(column))
                paintSection(&painter, {sectionPosition(column), 0, sectionSize(column), height()}, column);
        }
    }

    // Over the fixed columns the pointer meets the header as it lies unscrolled. A drag stays where it began.
    bool viewportEvent(QEvent* event) override
    {
        if (const auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
            if (event->type() != QEvent::MouseButtonRelease &&
                (event->type() != QEvent::MouseMove || !mouse->buttons()))
                m_overFixed = mouse->pos().x() < m_tree.FixedWidth();
        } else if (event->type() != QEvent::ToolTip) {
            // A tooltip event carries no mouse state here and goes on with the side that the last
            // mouse event set; other events need no shift.
            return QHeaderView::viewportEvent(event);
        }
        if (!m_overFixed)
            return QHeaderView::viewportEvent(event);
        // The base class adds the offset to the pointer's position to find the section. Scrolled
        // by 120, a pointer at 30 would be taken for 150; with the offset at 0 it is 30. OffsetX
        // is the negated scroll value, hence the minus sign when the offset is put back.
        setOffset(0);
        const bool handled = QHeaderView::viewportEvent(event);
        setOffset(-m_tree.OffsetX());
        viewport()->update();
        return handled;
    }

    void paintSection(QPainter* painter, const QRect& cell, int column) const override
    {
        m_tree.PaintHeaderCell(*painter, column, cell);
    }

private:
    TVirtualStringTree& m_tree;
    bool m_overFixed = false;
};

// Must run before SetUpScrolling, which connects to the header that is in place at that time. The
// tree is the parent of both objects; setItemDelegate takes no ownership, so it is the parent that
// frees the delegate.
void TVirtualStringTree::InstallPainters()
{
    setHorizontalHeader(new Header(this));
    setItemDelegate(new Delegate(this));
}

QRect TVirtualStringTree::CheckBoxArea(const QRect& cell)
{
    // In a column narrower than 28 pixels the area shrinks with the cell instead of reaching into
    // the next one.
    return {cell.left(), cell.top(), std::min(cell.width(), CheckBoxWidth), cell.height()};
}

// The fixed columns are painted over whatever has scrolled beneath them.
void TVirtualStringTree::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const int firstRow = rowAt(event->rect().top());
    // rowAt gives -1 when no row lies at the top of the exposed area, and then there is nothing to
    // cover.
    if (OffsetX() == 0 || firstRow < 0)
        return;
    QPainter painter(viewport());
    for (int row = firstRow; row < RootNodeCount() && rowViewportPosition(row) <= event->rect().bottom(); ++row) {
        for (int column = 0; column < ColumnCount() && m_columns[column].Fixed; ++column) {
            const QModelIndex cell = model()->index(row, column);
            if (!isColumnHidden(column))
                PaintCell(painter, row, column, visualRect(cell), selectionModel()->isSelected(cell));
        }
    }
}

// The order decides what covers what: background, OnBeforeCellPaint, selection, grid lines, check
// box, text, and OnAfterCellPaint on top. A handler that fills the whole cell beforehand therefore
// still leaves the selection visible. The clip keeps handlers inside the cell, and save and
// restore keep their painter settings from the next one.
void TVirtualStringTree::PaintCell(QPainter& painter, int index, int column, const QRect& cell, bool selected)
{
    const TVirtualNode& node = Node(index);
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.fillRect(cell, m_columns[column].Color.isValid() ? m_columns[column].Color : palette().base());
    if (OnBeforeCellPaint)
        OnBeforeCellPaint(painter, node, column, cell);
    if (selected && m_selectionColor.isValid())
        painter.fillRect(cell, m_selectionColor);
    painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, m_gridLineColor);
    painter.fillRect(cell.right(), cell.top(), 1, cell.height(), m_gridLineColor);

    QRect textArea = TextArea(cell, m_columns[column].Alignment);
    if (column == 0 && node.HasCheckBox) {
        TBrindleCheckBox::PaintThumb(painter, CheckBoxArea(cell), node.Checked());
        // The text starts right after the check box strip, whatever margin TextArea had given.
        textArea.setLeft(cell.left() + CheckBoxWidth);
    }
    if (const QString text = Text(index, column); !text.isEmpty()) {
        // Made afresh for each cell, so what OnPaintText changes does not carry over to the next.
        TTextStyle style{font(), clBlack};
        if (OnPaintText)
            OnPaintText(node, column, style);
        painter.setFont(style.Font);
        painter.setPen(style.Color);
        PaintText(painter, textArea, m_columns[column].Alignment, text);
    }
    if (OnAfterCellPaint)
        OnAfterCellPaint(painter, node, column, cell);
    painter.restore();
}

void TVirtualStringTree::PaintHeaderCell(QPainter& painter, int column, const QRect& cell) const
{
    painter.save();
    painter.fillRect(cell, m_headerColor);
    if (OnAdvancedHeaderDraw)
        OnAdvancedHeaderDraw(painter, cell);

    QRect textArea = TextArea(cell, m_columns[column].Alignment);
    // The arrow is left out unless the text area is wider than 24 pixels. In a cell that ends at
    // 99, the text then stops at 81 and the arrow spans 86 to 94.
    if (column == m_sortColumn && textArea.width() > 2 * SortGlyphWidth) {
        textArea.setRight(cell.right() - TextMargin - SortGlyphWidth);
        // The y axis points down, so -2.5 puts the tip above the base and the arrow points up for
        // ascending order.
        const double tip = m_sortDirection == Qt::AscendingOrder ? -2.5 : 2.5;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(clGrayText);
        painter.drawPolygon(QPolygonF({{-4, -tip}, {4, -tip}, {0, tip}})
                                .translated(cell.right() - TextMargin - 3, cell.center().y() + 1));
    }
    painter.setFont(font());
    painter.setPen(clBlack);
    PaintText(painter, textArea, m_columns[column].Alignment, m_columns[column].Text);
    painter.restore();
}

void TVirtualStringTree::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    m_columns.at(column).Alignment = alignment;
    // The alignment is used for the caption as well as for the cells, so both viewports are
    // repainted.
    horizontalHeader()->viewport()->update();
    viewport()->update();
}

void TVirtualStringTree::SetColumnColor(int column, const QColor& color)
{
    // An invalid colour gives the column back the palette's base colour.
    m_columns.at(column).Color = color;
    viewport()->update();
}

void TVirtualStringTree::SetBevelEdges(Qt::Edges edges)
{
    // Made on first use. The panel lies over the whole view, so without the mouse attribute it
    // would take the clicks meant for the cells; resizeEvent keeps its size in step.
    if (!m_bevel) {
        m_bevel = new TKivoPanel(this);
        m_bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_bevel->setBorderColor(clControlBorder);
        m_bevel->setBorderWidth(1);
        m_bevel->setGeometry(rect());
        m_bevel->show();
    }
    m_bevel->setBorderSides(edges);
}

Qt::Edges TVirtualStringTree::BevelEdges() const
{
    return m_bevel ? m_bevel->BorderSides() : Qt::Edges();
}

void TVirtualStringTree::SetColor(const QColor& color)
{
    QPalette colors = palette();
    // Base is the role that PaintCell fills with where a column has no valid colour of its own.
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

int TVirtualStringTree::NodeHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

int TVirtualStringTree::HeaderHeight() const
{
    // setFixedHeight sets the minimum and the maximum alike, so the maximum gives back the height
    // that was set, even before a layout pass.
    return horizontalHeader()->isHidden() ? 0 : horizontalHeader()->maximumHeight();
}

void TVirtualStringTree::SetNodeHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

void TVirtualStringTree::SetHeaderHeight(int height)
{
    horizontalHeader()->setFixedHeight(height);
    // Moves the viewport to fit the new header height at once.
    updateGeometries();
}

void TVirtualStringTree::SetHeaderColor(const QColor& color)
{
    m_headerColor = color;
    horizontalHeader()->viewport()->update();
}

void TVirtualStringTree::SetGridLineColor(const QColor& color)
{
    m_gridLineColor = color;
    viewport()->update();
}

void TVirtualStringTree::SetSelectionColor(const QColor& color)
{
    // With an invalid colour PaintCell draws no selection at all.
    m_selectionColor = color;
    viewport()->update();
}
