#pragma once

#include "host/interfaces/f_FactoryIntf.h"

#include <map>
#include <set>
#include <typeindex>

namespace refhost {

/// Holds every service of the host by its interface. The module reaches the managers through the factory's own
/// operations, and the rest through the hubs, which ask here too.
class ServiceFactory : public TInterfacedObject<IServiceFactory>
{
public:
    /// Provides or replaces a service; an empty one takes it away. `variant` tells several of one interface apart.
    template <class Interface>
    void Set(const std::type_identity_t<Ref<Interface>>& service, const QString& variant = {})
    {
        DropRegistrations();
        m_services[{typeid(Interface), variant}] = service;
    }

    /// For the host's own use. Empty when there is none.
    template <class Interface>
    Ref<Interface> Get(const QString& variant = {}) const
    {
        const auto found = m_services.find({typeid(Interface), variant});
        return Ref(found == m_services.end() ? nullptr : static_cast<Interface*>(found->second.Get()));
    }

    /// `Get` on behalf of the module.
    template <class Interface>
    Ref<Interface> Request(const QString& variant = {})
    {
        NoteRequest();
        return Get<Interface>(variant);
    }

    /// Called whenever the module asks for a service; what it throws reaches the module.
    std::function<void()> OnRequest;

    /// Empties the module's cache cells and forgets them, as is needed before a service or the module goes.
    void DropRegistrations();
    void DropServices();

    Ref<IObjectMaker> GetObjectMaker() override { return Request<IObjectMaker>(); }
    Ref<IDebugger> GetDebugger() override { return Get<IDebugger>(); }
    Ref<IInterface> GetService(const InterfaceId& id) override;
    void RegisterService(const InterfaceId& id, const Ref<IInterface>& service) override;
    void RegisterCacheVar(IInterface** cell) override { m_cacheCells.insert(cell); }
    bool IsCacheVarRegistered(IInterface** cell) override { return m_cacheCells.contains(cell); }
    bool CreateService(const QString& key, const InterfaceId& id, Ref<IInterface>& service) override;
    void* GetFunction(const QString& name) override;

private:
    void NoteRequest();

    std::map<std::pair<std::type_index, QString>, Ref<IInterface>> m_services;
    std::map<QString, Ref<IInterface>> m_registered;
    std::set<IInterface**> m_cacheCells;
};

} // namespace refhost
