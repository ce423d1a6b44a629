/*
 * Plays the user of the reference host through real widgets and input events. Do sets up the
 * replies before it runs the action, because a modal window blocks the action until a reply has
 * dealt with it. Read and Choose build such replies, and Press and Type give the input. A step
 * that fails goes through Check, which ends the process at once.
 */
#include "tests/e2e/User.h"

#include "platform/Form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <cstdio>

namespace {

QString TextOf(QWidget* window)
{
    if (const auto* box = qobject_cast<QMessageBox*>(window))
        return box->text();
    const auto* view = window->findChild<QPlainTextEdit*>();
    return view ? view->toPlainText() : window->windowTitle();
}

} // namespace

void Check(bool condition, const QString& what)
{
    if (condition)
        return;
    // _Exit flushes no streams, so the progress lines printed so far would be lost without this.
    std::fflush(stdout);
    std::fprintf(stderr, "FAILED: %s\n", qUtf8Printable(what));
    std::_Exit(1);
}

void Do(const std::function<void()>& action, std::deque<Replies::Reply> replies)
{
    // Must be read before the action. A reply may call Do itself while its dialog is still open;
    // that inner call leaves the wait for rest to the outer one.
    const bool outermost = !QApplication::activeModalWidget();
    Replies user(std::move(replies));
    user.OnUnexpected = [](QWidget* window) { Check(false, "no window comes up, but one says: " + TextOf(window)); };
    action();
    Check(WaitFor([&] { return user.AllGiven(); }), "every expected window comes up");
    // A screen that closes may bring another to the front, which the host then opens anew.
    const auto atRest = [] {
        // Handling one event can post another, so several passes run before the forms are judged.
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::processEvents();
        return std::ranges::none_of(Application->Forms(), IsUnsettled);
    };
    Check(!outermost || WaitFor(atRest), "the screens come to rest");
}

Replies::Reply Read(const QString& text, const QString& button)
{
    return [=](QWidget* window) {
        Check(TextOf(window).contains(text), "the window says " + text + ", but it says: " + TextOf(window));
        Press(window, button);
    };
}

Replies::Reply Choose(const QString& path)
{
    return [path](QWidget* dialog) { ChooseFile(dialog, path); };
}

void Press(QWidget* window, const QString& caption)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Cuts the caption at the first bracket, so "保存(&S)" matches "保存".
        if (button->isVisible() && button->text().section('(', 0, 0) == caption)
            return Click(button);
    }
    Check(false, "there is a button " + caption + " on: " + TextOf(window));
}

// As an input method delivers it, since no key has a Chinese character.
void Type(QWidget* edit, const QString& text)
{
    // Selects the old text, so that the committed text replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent input;
    input.setCommitString(text);
    QCoreApplication::sendEvent(edit, &input);
}
