#pragma once

#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_PrintIntf.h"
#include "platform/Text.h"

/// The host's trace and error log. The module always passes an empty extra text and level 0.
class IDebugger : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{58D16229-D65F-4693-BEA3-29BD8E9ECAD9}"};

    /// True while the host wants tracing. Asked before every trace call, so it may change at any time.
    virtual bool IsEnabled() = 0;
    /// Marks the start of a call of one of the module's functions.
    virtual void Start() = 0;
    /// Records the entry of a routine, by its qualified name.
    virtual void EnterMethod(const QString& name, const QString& extra) = 0;
    /// Records its exit.
    virtual void ExitMethod(const QString& name, const QString& extra) = 0;
    /// Says which of the host's functions the module now serves.
    virtual void SetFuncCode(const GbkText& code, const GbkText& extra, int level) = 0;
    /// Writes an error line, whether or not tracing is on.
    virtual void WriteError(const GbkText& text, const GbkText& extra, int level) = 0;
    /// The same for wide text.
    virtual void WriteErrorW(const QString& text, const QString& extra, int level) = 0;
};

/// The host's registry of service libraries.
class IServiceRegistry : public Extends<IInterface>
{
public:
    /// The host's own value for the service at that index; the module hands it back unchanged.
    virtual int GetServiceClass(int index) = 0;
    /// Below 0 when no such service is registered.
    virtual int IndexOfService(const QString& name) = 0;
};

inline constexpr int OBJECT_SERVICE_REGISTRY = 389;

/// Makes host objects.
class IObjectMaker : public Extends<IInterface>
{
public:
    /// `OBJECT_SERVICE_REGISTRY` must give the `IServiceRegistry`; the module asks for no other number.
    virtual Ref<IInterface> CreateObject(int number) = 0;
    /// A new, empty parameter list for a printed report.
    virtual Ref<IReportParams> NewReportParams() = 0;
};

/// The root of every host service.
class IServiceFactory : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{B822F3A3-8EEF-4176-A790-35A9112982E5}"};

    /// Never empty.
    virtual Ref<IObjectMaker> GetObjectMaker() = 0;
    /// Empty when the host keeps no log.
    virtual Ref<IDebugger> GetDebugger() = 0;
    /// The service registered under that ID, or none.
    virtual Ref<IInterface> GetService(const InterfaceId& id) = 0;
    /// Must keep the service alive: the module's cache holds no reference.
    virtual void RegisterService(const InterfaceId& id, const Ref<IInterface>& service) = 0;
    /// Notes a cache cell of the module. The host must set it to null before the service ends, and must forget it
    /// before it unloads the module.
    virtual void RegisterCacheVar(IInterface** cell) = 0;
    /// True when that cell is noted already.
    virtual bool IsCacheVarRegistered(IInterface** cell) = 0;
    /// The key is the ID's text. False when the host has no such service.
    virtual bool CreateService(const QString& key, const InterfaceId& id, Ref<IInterface>& service) = 0;
    /// The address of a host function, or null. "NewErrorInfo" must give a `TNewErrorInfoProc`.
    virtual void* GetFunction(const QString& name) = 0;
};

/// Stores a new, empty error info.
using TNewErrorInfoProc = void (*)(Ref<IErrorInfo>& info);

/// What a host publishes as a `TWindowClass` named `SERVICE_LIBRARY_CLASS` before it loads the module.
struct TServiceLibraryProcs {
    void (*GetFactory)(Ref<IServiceFactory>& factory) = nullptr;
    void (*Reserved)() = nullptr;
};

/// The misspelling is part of the key.
inline constexpr char SERVICE_LIBRARY_CLASS[] = "_com.tarvelo.servcie.servicelibraryclass";
