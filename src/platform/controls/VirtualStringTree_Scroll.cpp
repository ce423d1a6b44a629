/*
 * Scrolls the view while the fixed columns stay at the left. Offsets are negated scroll bar
 * values: 0 is the start, and they fall as the view moves on. QTableView knows nothing of fixed
 * columns, so indexAt, visualRect and scrollTo translate between its scrolled layout and the place
 * where those columns are painted.
 */
#include "platform/controls/VirtualStringTree.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>

void TVirtualStringTree::SetUpScrolling()
{
    for (const QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::rangeChanged, this, [this] {
            if (OnScrollRangeChange)
                OnScrollRangeChange();
        });
    }
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // The fixed columns are painted over the others, so a new width can change more than the
        // cells of the resized column.
        if (FixedWidth() > 0)
            viewport()->update();
        PlaceEditor();
        if (OnColumnResize)
            OnColumnResize(column);
    });
}

int TVirtualStringTree::OffsetX() const
{
    return -horizontalScrollBar()->value();
}

int TVirtualStringTree::OffsetY() const
{
    return -verticalScrollBar()->value();
}

// Left to itself, the view learns of new rows and widths only in the next pass of the event loop.
void TVirtualStringTree::SetOffsetX(int offset)
{
    // Brings the scroll bar's range up to date first; setValue would cut the new offset down to
    // the old range.
    updateGeometries();
    horizontalScrollBar()->setValue(-offset);
}

void TVirtualStringTree::SetOffsetY(int offset)
{
    updateGeometries();
    verticalScrollBar()->setValue(-offset);
}

QSize TVirtualStringTree::ScrollRange() const
{
    return {horizontalScrollBar()->maximum(), verticalScrollBar()->maximum()};
}

int TVirtualStringTree::FixedWidth() const
{
    int width = 0;
    for (int column = 0; column < ColumnCount() && m_columns[column].Fixed; ++column)
        width += columnWidth(column);
    return width;
}

QModelIndex TVirtualStringTree::indexAt(const QPoint& position) const
{
    const bool overFixed = position.x() >= 0 && position.x() < FixedWidth();
    // Shifts the point to where QTableView has the column. Scrolled by 120, x = 30 becomes -90,
    // which the base class resolves to position 30 in the content.
    return QTableView::indexAt(overFixed ? position + QPoint(OffsetX(), 0) : position);
}

QRect TVirtualStringTree::visualRect(const QModelIndex& cell) const
{
    QRect area = QTableView::visualRect(cell);
    // sectionPosition does not include the scroll offset, so this is the unscrolled place.
    if (area.isValid() && m_columns[cell.column()].Fixed)
        area.moveLeft(horizontalHeader()->sectionPosition(cell.column()));
    return area;
}

void TVirtualStringTree::scrollTo(const QModelIndex& cell, ScrollHint hint)
{
    if (!cell.isValid() || FixedWidth() == 0)
        return QTableView::scrollTo(cell, hint);
    const int offset = OffsetX();
    QTableView::scrollTo(cell, hint);
    // A fixed column is in view already, so the sideways move is undone. Another column may have
    // ended up beneath the fixed ones: with 100 pixels fixed and the column at 60, 40 are covered
    // and the view goes back by 40.
    if (m_columns[cell.column()].Fixed)
        SetOffsetX(offset);
    else if (const int covered = FixedWidth() - columnViewportPosition(cell.column()); covered > 0)
        SetOffsetX(OffsetX() + covered);
}

void TVirtualStringTree::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The base class shifts the pixels already painted, and the fixed columns with them, so both
    // viewports are painted anew.
    if (dx != 0 && FixedWidth() > 0) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
    PlaceEditor();
    if (OnScroll)
        OnScroll();
}

// Where all rows fit, the wheel scrolls sideways.
void TVirtualStringTree::wheelEvent(QWheelEvent* event)
{
    if (OnMouseWheel)
        OnMouseWheel();
    // The height here is the maximum of the vertical bar. A wheel delta of 120 changes the offset
    // by 60; an event with a sideways delta of its own goes to the base class.
    if (ScrollRange().height() == 0 && ScrollRange().width() > 0 && event->angleDelta().x() == 0)
        SetOffsetX(OffsetX() + event->angleDelta().y() / 2);
    else
        QTableView::wheelEvent(event);
}
