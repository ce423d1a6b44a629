#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_UIIntf.h"

/// The manager of the withholding system.
class ITavikManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{0D711BC9-FEB6-4550-BCF1-40AB1FDAAFE9}"};

    /// The result of its last operation.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// 0 when that month is now the current one. `flags` is always 0; the progress window may be empty.
    virtual int ChangeSDYF(const QString& month, const QString& reportCode, int flags,
                           const Ref<IProgressView>& progress) = 0;
    /// 0 when the declaration's data were revoked.
    virtual int RevokeSBData(const Ref<IDeclareInfo>& declaration, const Ref<IInterface>& reserved,
                             const Ref<IProgressView>& progress) = 0;
};
