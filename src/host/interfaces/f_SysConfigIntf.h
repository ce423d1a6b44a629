#pragma once

#include "host/interfaces/f_BaseVarIntf.h"

/// The system settings.
class ISysConfig : public Extends<IBaseGlobalVar>
{
public:
    static constexpr InterfaceId IID{"{78F170DC-039B-4138-81F8-60DEF3FD51E0}"};

    /// True when "SB0636" and "SB0611" are declared as part of "SB0603".
    virtual bool IsMergeMode() = 0;
    /// The seconds to wait between two network operations.
    virtual int GetSendInterval() = 0;
    /// The income month before which nothing can be corrected in the client.
    virtual QString GetSwitchSDYF() = 0;
    /// 1 when the approved-collection check runs before a send.
    virtual int GetHDZSCheck() = 0;
    /// True when the correction screen's months cannot be changed.
    virtual bool IsSDYFLocked() = 0;
    /// False while correction is suspended.
    virtual bool IsCorrectOpen() = 0;
};
