#pragma once

#include "host/interfaces/f_BaseVarIntf.h"
#include "platform/DateTime.h"

/// The settings of the user. They outlast the session.
class IUserConfig : public Extends<IBaseGlobalVar>
{
public:
    static constexpr InterfaceId IID{"{DA7530E1-096F-4C9A-AD65-6C2E1BF88AD3}"};

    /// When the last network send or fetch succeeded; any time long ago for never.
    virtual TDateTime GetLastSendTime() = 0;
    /// Stores that time.
    virtual void SetLastSendTime(TDateTime time) = 0;
    /// The stored value, or the fallback.
    virtual QString ReadValue(const QString& section, const QString& key, const QString& fallback) = 0;
    /// A batch run writes every enterprise's value after each row, so an unchanged value must be cheap.
    virtual void WriteValue(const QString& section, const QString& key, const QString& value) = 0;
};
