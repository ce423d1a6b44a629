#pragma once

#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

/// Works the modal windows that come up while it lives, one reply for each, once the window has started up.
/// Progress and wait windows need none. A reply may have replies of its own.
class Replies
{
public:
    using Reply = std::function<void(QWidget* window)>;

    explicit Replies(std::deque<Reply> replies);

    bool AllGiven() const { return m_replies.empty(); }

    /// For a window that comes when no reply is left.
    Reply OnUnexpected;

private:
    void Poll();

    std::deque<Reply> m_replies;
    const QWidget* m_outerWindow;
    QTimer m_poll;
};

/// Types the path into a file dialog and accepts it; an empty one cancels.
void ChooseFile(QWidget* dialog, const QString& path);

/// True while a form is closing, or its start-up timer has not fired yet.
bool IsUnsettled(QWidget* form);
