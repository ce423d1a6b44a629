/*
 * Starts and stops the module inside its host and answers the host's service calls. ServicesInit
 * stores the paths and runs the registered start procedures, and ServicesFinal runs the closing
 * ones; both work on the one TServiceState. The exports are noexcept, so GetServiceClass turns a
 * failure into an error text.
 */
#include "host/Velmora.h"

#include "host/f_BusinessIntf.h"
#include "host/f_ServiceIntf.h"

#include <algorithm>

namespace {

void RunServiceProc(const std::function<void()>& procedure)
{
    if (procedure)
        IgnoreFailure(procedure);
}

QString FolderPart(const QString& path)
{
    // Keeps the last separator: "C:\svc\a.dll" gives "C:\svc\". Without one, -1 + 1 takes 0
    // characters and the result is empty.
    return path.left(std::max({path.lastIndexOf('\\'), path.lastIndexOf('/'), path.lastIndexOf(':')}) + 1);
}

} // namespace

TServiceState& ServiceState()
{
    static TServiceState state;
    return state;
}

QString GetInitParam(const QString& params, const QString& key)
{
    // For "A=1;SERVICEDLL=x.dll;B=2" the key is found at 4, the value starts at 4 + 10 + 1 = 15,
    // and the cut at ";" leaves "x.dll".
    const qsizetype found = key.isEmpty() ? -1 : params.indexOf(key + '=');
    return found < 0 ? QString() : params.sliced(found + key.size() + 1).section(';', 0, 0);
}

TLibraryLifetime::TLibraryLifetime()
{
    StartServiceBootstrap();
}

TLibraryLifetime::~TLibraryLifetime()
{
    ClearServiceCaches();
    StopServiceBootstrap();
    // Done before Application is put back, because the handle was replaced on the object that is
    // current until then. 0 means that there is none to restore.
    if (m_state.SavedAppHandle != 0)
        Application->Handle = m_state.SavedAppHandle;
    m_state = {};
    Application = SavedApplication;
    Screen = SavedScreen;
}

void SetAppHandle_50F165E61988(HWND appHandle) noexcept
{
    ServiceState().SavedAppHandle = std::exchange(Application->Handle, appHandle);
}

void SetServiceFactory_50F165E61988(void*) noexcept {}

void ServicesInit_50F165E61988(const QString& params) noexcept
{
    TServiceState& state = ServiceState();
    state.ServiceDllPath = GetInitParam(params, "SERVICEDLL");
    state.ServiceDllDir = FolderPart(state.ServiceDllPath);
    // Comes after the paths are stored, so that the procedures can read them.
    std::ranges::for_each(state.ServiceInitProcs, RunServiceProc);
}

int GetServiceClass_50F165E61988(const QString& serviceName, QString& errorText) noexcept
{
    errorText.clear();
    try {
        const Ref<IServiceRegistry> registry = GetServiceRegistry();
        if (!registry)
            throw Exception("宿主程序没有提供服务库。");
        const int index = registry->IndexOfService(serviceName);
        if (index < 0)
            throw Exception(Format("%s服务不存在或尚未注册！", serviceName));
        return registry->GetServiceClass(index);
    } catch (...) {
        errorText = CurrentExceptionMessage();
        // 0 stands for failure, with the reason in errorText.
        return 0;
    }
}

void ServicesFinal_50F165E61988() noexcept
{
    const auto& procedures = ServiceState().ServiceFinalProcs;
    std::for_each(procedures.rbegin(), procedures.rend(), RunServiceProc);
}
