#pragma once

#include "platform/Exception.h"
#include "platform/Money.h"
#include "platform/controls/VirtualStringTree.h"

#include <QTest>

#include <gtest/gtest.h>

// Finding widgets, and working them with real mouse and key events.

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);
void PrintTo(Money amount, std::ostream* out);

inline Money Yuan(double yuan)
{
    return Money::FromDouble(yuan);
}

/// Makes the application object that is created next draw off screen, without remarks on what that cannot do.
void UseOffscreenDisplay();

/// The descendant with that object name; throws when there is none of that type.
template <class Widget = QWidget>
Widget* Child(const QObject* parent, const QString& name)
{
    for (QObject* child : parent->findChildren<QObject*>(name)) {
        if (auto* widget = dynamic_cast<Widget*>(child))
            return widget;
    }
    throw Exception("no widget named " + name);
}

/// Lets events run until the condition holds; false when it does not within some seconds.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition);

/// Clicks the middle of a widget, or that point of it. Whatever lies on top there gets the click.
void Click(QWidget* widget, std::optional<QPoint> point = {});
/// Clicks a button that opens a menu, then the entry with that text.
void ClickMenu(QWidget* button, const QString& entry);

QRect CellRect(TVirtualStringTree* grid, int row, int column);
/// Clicks the middle of a cell, moved by `offset`. In a narrow first column that is its check box.
void ClickCell(TVirtualStringTree* grid, int row, int column, QPoint offset = {});
void DoubleClickCell(TVirtualStringTree* grid, int row, int column);
void ClickHeader(TVirtualStringTree* grid, int column);
QStringList ColumnTexts(TVirtualStringTree* grid, int column);
/// Whether the grid shows the picture with its top left at that point of the viewport: all its opaque pixels are there.
bool ShowsPicture(TVirtualStringTree* grid, const QPixmap& picture, QPoint origin);
/// Moves the pointer to that point of the grid's viewport, and gives the shape of the cursor there.
Qt::CursorShape CursorAt(TVirtualStringTree* grid, QPoint place);
