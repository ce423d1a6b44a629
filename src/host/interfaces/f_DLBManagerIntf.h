#pragma once

#include "platform/Interface.h"

/// The manager of an agency's many enterprises.
class IDLBManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{50A00CBA-1FA9-492B-8909-C16CA2F00658}"};

    /// The income month of the batch work.
    virtual QString GetSDYF() = 0;
    /// True when "SB0636" and "SB0611" are left out of the correction list.
    virtual bool IsOnlySB0603() = 0;
    /// Makes that agent the current one, or throws. `flags` is always 0.
    virtual void SwitchKjywr(int kjywrId, int flags) = 0;
    /// Reads the agency's state again.
    virtual void Refresh() = 0;
};
