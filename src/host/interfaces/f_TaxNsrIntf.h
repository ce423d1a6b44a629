#pragma once

#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_ObjectIntf.h"

/// One taxpayer.
class INsrItem : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{88B9B252-510A-45D7-9BD7-C9BB8F8FB03F}"};

    /// The code of the identity document's type.
    virtual QString GetZZLX() = 0;
    /// The document's number.
    virtual QString GetZZHM() = 0;
    /// The name.
    virtual QString GetNSRXM() = 0;
    /// A second name.
    virtual QString GetOtherName() = 0;
    /// True when the second name is to be shown.
    virtual bool HasOtherName() = 0;
};

/// The manager of the taxpayers.
class ITaxNsrManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{523BB025-5142-4072-9513-CB89218CAE6A}"};

    /// The result of the last check.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// 0 when the current agent's taxpayer records are fit for declaring.
    virtual int CheckNsr() = 0;
};
