#pragma once

#include "refhost/shell/MainWindow.h"
#include "tests/support/Input.h"
#include "tests/support/Replies.h"

/// Ends the program with a message unless the condition holds. An exception could not leave a dialog's event loop.
void Check(bool condition, const QString& what);

/// Does something in the reference host, gives the replies that it must ask for, and waits until all is at rest.
void Do(const std::function<void()>& action, std::deque<Replies::Reply> replies = {});

/// A reply that wants the window to show that text, and presses that button.
Replies::Reply Read(const QString& text, const QString& button = "确定");
Replies::Reply Choose(const QString& path);

/// Presses the button with that caption, whatever shortcut it shows.
void Press(QWidget* window, const QString& caption);
void Type(QWidget* edit, const QString& text);

/// The visible widget with that name.
template <class Widget = QWidget>
Widget* Shown(QWidget* window, const QString& name)
{
    for (QWidget* child : window->findChildren<QWidget*>(name)) {
        if (auto* widget = dynamic_cast<Widget*>(child); widget && widget->isVisible())
            return widget;
    }
    Check(false, name + " is in sight");
    return nullptr;
}
