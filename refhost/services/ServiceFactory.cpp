/*
 * Hands out services in two ways: by what was registered under an interface id, and by asking the
 * host's own services in turn whether they support it.
 */
#include "refhost/services/ServiceFactory.h"

#include "refhost/objects/ErrorInfo.h"

namespace refhost {

namespace {

void NewErrorInfo(Ref<IErrorInfo>& info)
{
    info = Make<ErrorInfo>();
}

} // namespace

void ServiceFactory::NoteRequest()
{
    if (OnRequest)
        OnRequest();
}

void ServiceFactory::DropRegistrations()
{
    // The cells belong to the module and must still exist when they are set to null.
    for (IInterface** cell : std::exchange(m_cacheCells, {}))
        *cell = nullptr;
    m_registered.clear();
}

void ServiceFactory::DropServices()
{
    // Registrations go first, so that no cell is left pointing to a service that is gone.
    DropRegistrations();
    m_services.clear();
}

Ref<IInterface> ServiceFactory::GetService(const InterfaceId& id)
{
    // Noted before the search, so a request that finds nothing counts too.
    NoteRequest();
    const auto found = m_registered.find(id.ToString());
    return found == m_registered.end() ? nullptr : found->second;
}

void ServiceFactory::RegisterService(const InterfaceId& id, const Ref<IInterface>& service)
{
    m_registered[id.ToString()] = service;
}

bool ServiceFactory::CreateService(const QString&, const InterfaceId& id, Ref<IInterface>& service)
{
    // The first service that supports the interface wins; the key is ignored. Without a match, the
    // caller's reference stays unchanged.
    for (const auto& [name, candidate] : m_services) {
        if (candidate && candidate->QueryInterface(id)) {
            service = candidate;
            return true;
        }
    }
    return false;
}

void* ServiceFactory::GetFunction(const QString& name)
{
    return name == "NewErrorInfo" ? reinterpret_cast<void*>(TNewErrorInfoProc(NewErrorInfo)) : nullptr;
}

} // namespace refhost
