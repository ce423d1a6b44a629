/*
 * Holds the module's link to the host's service library. `StartServiceBootstrap` must run first,
 * since every getter here depends on the factory procedure that it finds; until then they give
 * empty references. The registry and the error info procedure are fetched at first use and kept
 * until the next start or stop.
 */
#include "host/f_ServiceIntf.h"

#include "platform/Messages.h"

#include <optional>

namespace {

struct Bootstrap {
    decltype(TServiceLibraryProcs::GetFactory) getFactory = nullptr;
    Ref<IServiceRegistry> registry;
    std::optional<TNewErrorInfoProc> newErrorInfo;
};

// A local static, because the library starts while its globals are still being made.
Bootstrap& State()
{
    static Bootstrap state;
    return state;
}

} // namespace

void StartServiceBootstrap()
{
    const auto* procedures = static_cast<const TServiceLibraryProcs*>(TWindowClass::Find(SERVICE_LIBRARY_CLASS));
    // Replaces the whole state, so a registry or procedure kept from an earlier start is dropped
    // too.
    State() = {procedures ? procedures->GetFactory : nullptr};
}

void StopServiceBootstrap()
{
    State() = {};
}

bool ServiceLibraryLoaded()
{
    return State().getFactory != nullptr;
}

Ref<IServiceFactory> GetServiceFactory()
{
    Ref<IServiceFactory> factory;
    if (ServiceLibraryLoaded())
        State().getFactory(factory);
    return factory;
}

Ref<IObjectMaker> GetObjectMaker()
{
    return ServiceLibraryLoaded() ? GetServiceFactory()->GetObjectMaker() : nullptr;
}

Ref<IDebugger> GetDebugger()
{
    return ServiceLibraryLoaded() ? GetServiceFactory()->GetDebugger() : nullptr;
}

Ref<IServiceRegistry> GetServiceRegistry()
{
    if (!State().registry && ServiceLibraryLoaded())
        State().registry = GetObjectMaker()->CreateObject(OBJECT_SERVICE_REGISTRY).As<IServiceRegistry>();
    return State().registry;
}

Ref<IErrorInfo> GetNewErrorInfo()
{
    Ref<IErrorInfo> info;
    if (!ServiceLibraryLoaded())
        return info;
    auto& procedure = State().newErrorInfo;
    // The optional tells "not asked yet" from "asked, and the host has none": a null procedure is
    // kept as well and not looked up again.
    if (!procedure)
        procedure = reinterpret_cast<TNewErrorInfoProc>(GetServiceFactory()->GetFunction("NewErrorInfo"));
    if (*procedure)
        (*procedure)(info);
    return info;
}
