#pragma once

#include "platform/controls/VirtualStringTree.h"

inline constexpr QColor clGridHeader = FromBgr(15921906);
inline constexpr QColor clZebraRow = FromBgr(15921906);

/// Fills a cell white on even rows, the first among them, and with `oddColor` on the others.
void PaintZebraCell(QPainter& painter, const TVirtualNode& node, const QRect& cell, const QColor& oddColor);
/// Fills a header cell and edges it on the right and at the bottom.
void PaintHeaderCell(QPainter& painter, const QRect& cell, const QColor& color);

/// Gives a grid that lies on a form the module's header and zebra rows.
void ApplyGridLook(TVirtualStringTree* grid, const QColor& oddColor = clZebraRow);

/// On a screen wider than the one they were designed for, widens the columns from `firstColumn` on in proportion.
void ScaleColumnsToScreen(TVirtualStringTree* grid, int designWidth, int firstColumn = 0);
