#pragma once

#include "platform/Interface.h"

inline constexpr int FILLMODE_SIMPLE = 1;

/// Says how the user fills in reports.
class IReportFillModeManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{5F10B84F-FC93-4507-808B-EE152B65CB87}"};

    /// `FILLMODE_SIMPLE`, or any other value for the standard mode.
    virtual int GetFillMode() = 0;
};
