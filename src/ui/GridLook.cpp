/*
 * Gives grids a common look. ApplyGridLook installs handlers that draw the header background and
 * the alternating rows through the two paint functions, while text, selection and grid lines
 * remain the tree's work. ScaleColumnsToScreen adjusts the widths separately.
 */
#include "ui/GridLook.h"

#include "platform/Form.h"

#include <QPainter>

void PaintZebraCell(QPainter& painter, const TVirtualNode& node, const QRect& cell, const QColor& oddColor)
{
    painter.fillRect(cell, node.Index() % 2 == 1 ? oddColor : clWhite);
}

void PaintHeaderCell(QPainter& painter, const QRect& cell, const QColor& color)
{
    painter.fillRect(cell, color);
    painter.fillRect(cell.right(), cell.top(), 1, cell.height(), clControlBorder);
    painter.fillRect(cell.left(), cell.bottom(), cell.width(), 1, clControlBorder);
}

void ApplyGridLook(TVirtualStringTree* grid, const QColor& oddColor)
{
    grid->SetHeaderColor(clGridHeader);
    grid->OnAdvancedHeaderDraw =
        Bind(grid, [](QPainter& painter, const QRect& cell) { PaintHeaderCell(painter, cell, clGridHeader); });
    // The tree calls this after its own background fill, so the zebra colour hides a colour set
    // for a column.
    grid->OnBeforeCellPaint =
        Bind(grid, [oddColor](QPainter& painter, const TVirtualNode& node, int, const QRect& cell) {
            PaintZebraCell(painter, node, cell, oddColor);
        });
}

void ScaleColumnsToScreen(TVirtualStringTree* grid, int designWidth, int firstColumn)
{
    const int screenWidth = Screen->Width();
    if (screenWidth < designWidth)
        return;
    // A column of width 75 designed for 1280 becomes 112 on a screen of 1920; the fraction is
    // dropped.
    for (int column = firstColumn; column < grid->ColumnCount(); ++column)
        grid->setColumnWidth(column, grid->Column(column).Width * screenWidth / designWidth);
}
