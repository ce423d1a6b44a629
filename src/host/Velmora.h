#pragma once

#include "host/interfaces/ModuleExports.h"
#include "platform/Application.h"

#include <functional>
#include <vector>

/// What the service exports keep between calls.
struct TServiceState {
    HWND SavedAppHandle = 0;
    QString ServiceDllPath;
    QString ServiceDllDir;
    /// Run first to last by `ServicesInit_50F165E61988`.
    std::vector<std::function<void()>> ServiceInitProcs;
    /// Run last to first by `ServicesFinal_50F165E61988`.
    std::vector<std::function<void()>> ServiceFinalProcs;
};

TServiceState& ServiceState();

/// The value after the first `key=` anywhere in the text, up to the next ";". Case-sensitive, without escapes.
QString GetInitParam(const QString& params, const QString& key);

/// Starts the module, and stops it again so that nothing of it stays behind in the host.
class TLibraryLifetime
{
public:
    TLibraryLifetime();
    ~TLibraryLifetime();
    Q_DISABLE_COPY_MOVE(TLibraryLifetime)

private:
    TServiceState& m_state = ServiceState(); // made first, so that it goes after this object
    TApplication* SavedApplication = Application;
    TScreen* SavedScreen = Screen;
};
