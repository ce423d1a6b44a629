#pragma once

#include "platform/Form.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

/// Works the next form that is shown modally, once it has started up. One that the script leaves open is closed.
class NextDialog
{
public:
    explicit NextDialog(std::function<void(TForm*)> script) : m_script(std::move(script))
    {
        m_poll.callOnTimeout([this] { Poll(); });
        m_poll.start(2);
    }

    bool Came() const { return !m_poll.isActive(); }
    bool Freed() const { return Came() && !m_dialog; }

private:
    void Poll()
    {
        auto* dialog = dynamic_cast<TForm*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow() || dialog->IsBusy() ||
            std::ranges::any_of(dialog->findChildren<QTimer*>(Qt::FindDirectChildrenOnly), &QTimer::isActive))
            return;
        m_poll.stop();
        m_dialog = dialog;
        EXPECT_NO_THROW(m_script(dialog));
        if (dialog->ModalResult() == mrNone)
            dialog->Close();
    }

    std::function<void(TForm*)> m_script;
    QTimer m_poll;
    QPointer<QWidget> m_dialog;
};
