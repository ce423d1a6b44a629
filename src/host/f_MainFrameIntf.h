#pragma once

#include "host/interfaces/HostMessages.h"
#include "host/interfaces/ModuleLib.h"

// Without a main window these send nothing, and those with a result give -1.
void NotifyMainFrame(unsigned msg);
LRESULT SendMainFrameMessage(unsigned msg, WPARAM wParam, LPARAM lParam);
void SendMainFrameCopyData(int code, const GbkText& text);
/// Has the host run `procedure` on its main thread, and waits for the result. Any thread may call this.
int RunInMainThread(TMainThreadProc procedure, void* data);

void CloseForm(TForm& form);

// The module's own sub-application; empty, null or 0 when the host knows none.
GbkText GetModuleSubAppCode();
GbkText GetModuleSubAppPath();
TSubAppInfo* GetModuleSubAppInfo();
int GetModuleSubAppValue();

/// Shows the host's wait window, or changes its text.
void ShowSplashStatus(const QString& text);
void HideSplash();

/// Hides the wait window at the end of a scope, however that ends.
class SplashScope
{
public:
    SplashScope() = default;
    ~SplashScope();
    Q_DISABLE_COPY_MOVE(SplashScope)
};
