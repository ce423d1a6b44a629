#include "tests/support/Replies.h"

#include "platform/Form.h"
#include "tests/support/Input.h"

#include <QApplication>
#include <QLineEdit>

Replies::Replies(std::deque<Reply> replies)
    : m_replies(std::move(replies)), m_outerWindow(QApplication::activeModalWidget())
{
    m_poll.callOnTimeout([this] { Poll(); });
    m_poll.start(2);
}

void Replies::Poll()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window || window == m_outerWindow || window->objectName() == "busyWindow")
        return;
    if (const auto* form = dynamic_cast<TForm*>(window)) {
        if (form->IsBusy() || form->ModalResult() != mrNone || IsUnsettled(window))
            return;
        // Off screen every new window becomes the active one, even a dialog's shadow.
        if (!form->isActiveWindow())
            return window->activateWindow();
    }

    const Reply reply = m_replies.empty() ? OnUnexpected : m_replies.front();
    if (!m_replies.empty())
        m_replies.pop_front();
    if (reply)
        reply(window);
}

void ChooseFile(QWidget* dialog, const QString& path)
{
    auto* edit = Child<QLineEdit>(dialog, "fileNameEdit");
    edit->setText(path);
    QTest::keyClick(edit, path.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
}

// A start-up timer is a short one, a child of its form, that stops itself; a countdown ticks in seconds.
bool IsUnsettled(QWidget* form)
{
    const auto isStartUp = [](const QTimer* timer) { return timer->isActive() && timer->interval() < 1000; };
    return TForm::Of(form)->IsClosed() ||
           std::ranges::any_of(form->findChildren<QTimer*>(Qt::FindDirectChildrenOnly), isStartUp);
}
