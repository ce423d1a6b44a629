#pragma once

#include "platform/Messages.h"

#include <QList>
#include <QPointer>

class TForm;

/// What the host and its modules share as one application.
class TApplication
{
public:
    /// The window that owns the application's dialogs.
    HWND Handle = 0;
    /// Reports a failure that no routine caught. It may be called while painting, so it must not wait.
    std::function<void(const QString& message)> OnException;
    /// The milliseconds before a balloon hint appears, and for which it stays.
    int HintPause = 500;
    int HintHidePause = 2500;

    /// Gives the exception being handled to `OnException`. Only for use inside a catch block.
    void HandleException() noexcept;
    /// Lets pending events through, the user's input among them.
    void ProcessMessages();

    void Own(TForm* form);
    /// The owned forms that still exist, oldest first.
    QList<TForm*> Forms() const;
    /// A host calls this before it unloads a module, since the forms' code goes with it.
    void FreeForms();

private:
    QList<QPointer<QObject>> m_forms;
};

class TScreen
{
public:
    virtual ~TScreen() = default;
    virtual int Width() const;
};

extern TApplication* Application;
extern TScreen* Screen;

/// False on a desktop without a compositor, where the translucent parts of a window come out black.
bool DesktopBlendsWindows();

/// The full path of the program or library that holds this address.
QString ModuleFileName(const void* address);
