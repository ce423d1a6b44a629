#include "platform/Messages.h"

#include "platform/Application.h"

#include <QCoreApplication>
#include <QThread>

#include <map>
#include <mutex>
#include <optional>

namespace {

struct Window {
    QString className;
    TMessageWindow::Procedure procedure;
    QWidget* widget;
};

std::mutex tableMutex;
std::map<HWND, Window> windows;
std::map<QString, const void*> classes;
HWND lastHandle = 0; // never reused, which is what makes a stale handle harmless

// A copy, because a procedure may destroy its own window.
std::optional<Window> Lookup(HWND handle)
{
    const std::scoped_lock lock(tableMutex);
    const auto found = windows.find(handle);
    return found == windows.end() ? std::nullopt : std::optional(found->second);
}

LRESULT Deliver(HWND handle, TMessage message)
{
    try {
        if (const auto window = Lookup(handle))
            window->procedure(message);
    } catch (...) {
        Application->HandleException();
    }
    return message.Result;
}

} // namespace

TMessageWindow::TMessageWindow(const QString& className, Procedure procedure, QWidget* widget)
{
    const std::scoped_lock lock(tableMutex);
    m_handle = ++lastHandle;
    windows[m_handle] = {className, std::move(procedure), widget};
}

TMessageWindow::~TMessageWindow()
{
    const std::scoped_lock lock(tableMutex);
    windows.erase(m_handle);
}

bool OnMainThread()
{
    return !qApp || QThread::currentThread() == qApp->thread();
}

LRESULT SendWindowMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto deliver = [&] { result = Deliver(window, {msg, wParam, lParam}); };
    if (OnMainThread())
        deliver();
    else
        QMetaObject::invokeMethod(qApp, deliver, Qt::BlockingQueuedConnection);
    return result;
}

void PostWindowMessage(HWND window, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    const auto deliver = [=] { Deliver(window, {msg, wParam, lParam}); };
    QMetaObject::invokeMethod(qApp, deliver, Qt::QueuedConnection);
}

HWND FindWindowByClass(const QString& className)
{
    const std::scoped_lock lock(tableMutex);
    for (const auto& [handle, window] : windows) {
        if (window.className == className)
            return handle;
    }
    return 0;
}

QWidget* WidgetOfWindow(HWND window)
{
    const auto found = Lookup(window);
    return found ? found->widget : nullptr;
}

TWindowClass::TWindowClass(const QString& name, const void* procedureField) : m_name(name)
{
    const std::scoped_lock lock(tableMutex);
    classes[name] = procedureField;
}

TWindowClass::~TWindowClass()
{
    const std::scoped_lock lock(tableMutex);
    classes.erase(m_name);
}

const void* TWindowClass::Find(const QString& name)
{
    const std::scoped_lock lock(tableMutex);
    const auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second;
}
