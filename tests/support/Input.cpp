/*
 * Drives widgets the way a user would and reads back what they show. The grid and menu helpers
 * work out a point and hand it to Click, which finds the widget that lies there and sends it the
 * mouse event. Positions are taken only after pending layouts are done, because a stale one would
 * hit the wrong place. What cannot be clicked throws, so a test stops at the cause. The PrintTo
 * overloads make GoogleTest's messages readable.
 */
#include "tests/support/Input.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '[' << texts.join(" | ").toStdString() << ']';
}

void PrintTo(Money amount, std::ostream* out)
{
    *out << amount.ToString(4).toStdString();
}

// Call this before the application object is made, since Qt picks its platform plugin then.
void UseOffscreenDisplay()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        // Only these two remarks are dropped; all other messages still reach the error output.
        if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    });
}

bool WaitFor(const std::function<bool()>& condition)
{
    // Returns as soon as the condition holds, so the 30 seconds are spent only on a failure.
    return QTest::qWaitFor(condition, 30'000);
}

void Click(QWidget* widget, std::optional<QPoint> point)
{
    // A widget just shown or changed may still wait for its layout, and would be measured at its
    // old place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* window = widget->window();
    const QPoint place = widget->mapTo(window, point.value_or(widget->rect().center()));
    // A hidden widget, or one whose point lies outside its window, could not be reached by a real
    // mouse.
    if (!widget->isVisible() || !window->rect().contains(place))
        throw Exception("cannot click " + widget->objectName() + ", which is out of sight");
    // The click goes to the topmost child at that point, which may be an overlay or a child of
    // `widget`, and to the window itself where there is no child. The point is then translated
    // into the target's coordinates.
    QWidget* target = window->childAt(place) ? window->childAt(place) : window;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, place));
}

void ClickMenu(QWidget* button, const QString& entry)
{
    Click(button);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Without an open menu the list is empty, so that case ends in the same exception as a missing
    // entry. The text must match exactly, including any mnemonic ampersand.
    for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
        if (action->text() == entry)
            return Click(menu, menu->actionGeometry(action).center());
    }
    throw Exception("no menu with the entry " + entry);
}

QRect CellRect(TVirtualStringTree* grid, int row, int column)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Scrolling comes before measuring, as it moves the cell within the viewport.
    grid->scrollTo(grid->model()->index(row, column));
    return grid->GetDisplayRect(grid->Node(row), column);
}

void ClickCell(TVirtualStringTree* grid, int row, int column, QPoint offset)
{
    Click(grid->viewport(), CellRect(grid, row, column).center() + offset);
}

void DoubleClickCell(TVirtualStringTree* grid, int row, int column)
{
    ClickCell(grid, row, column);
    // The rectangle is asked for again, because the first click may have scrolled the grid or
    // changed its layout.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellRect(grid, row, column).center());
}

void ClickHeader(TVirtualStringTree* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    // The section's position already allows for horizontal scrolling: one that starts at 100 and
    // is 60 wide is clicked at 130. The header itself is not scrolled into view.
    Click(header->viewport(),
          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

QStringList ColumnTexts(TVirtualStringTree* grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->RootNodeCount(); ++row)
        texts += grid->Text(row, column);
    return texts;
}

bool ShowsPicture(TVirtualStringTree* grid, const QPixmap& picture, QPoint origin)
{
    // Both images get the same format, so that their pixel values can be compared directly.
    const QImage shown = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    bool same = true;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            // A pixel that is not fully opaque blends with the background, so its colour on screen
            // says nothing about the picture.
            if (qAlpha(wanted.pixel(x, y)) != 255)
                continue;
            ++opaque;
            const QPoint place = origin + QPoint(x, y);
            // The loop goes on after a mismatch because `opaque` must count the whole picture. A
            // pixel that falls outside the viewport counts as different.
            same = same && shown.rect().contains(place) && shown.pixel(place) == wanted.pixel(x, y);
        }
    }
    // More than half must be opaque: a 16 by 16 picture needs at least 129 such pixels. An empty
    // picture throws as well.
    if (opaque <= wanted.width() * wanted.height() / 2)
        throw Exception("a picture that is mostly transparent tells too little");
    return same;
}

// From a point beside it: the first move into a window only enters it.
Qt::CursorShape CursorAt(TVirtualStringTree* grid, QPoint place)
{
    QTest::mouseMove(grid->viewport(), place - QPoint(1, 1));
    QTest::mouseMove(grid->viewport(), place);
    return grid->viewport()->cursor().shape();
}
