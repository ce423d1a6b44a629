#pragma once

#include "host/interfaces/f_TaxItemIntf.h"

/// A row of the withholding report. Every item of the "SB0603" manager must support this.
class ITaxItemKJSB : public Extends<ITaxItem>
{
public:
    static constexpr InterfaceId IID{"{57D9A722-6CE1-4D67-A337-CC6F42C232FC}"};

    /// Housing fund.
    virtual Money GetZFGJJ() = 0;
    /// Further allowed deductions.
    virtual Money GetYXKCSY() = 0;
    /// Cost price of the property.
    virtual Money GetCCYZ() = 0;
    /// Remark.
    virtual QString GetBZ() = 0;
    virtual void SetMSSD(Money amount) = 0;
    virtual void SetQTMSSD(Money amount) = 0;
    virtual void SetMSXMHJ(Money amount) = 0;
    virtual void SetSYBX(Money amount) = 0;
    virtual void SetYLBX(Money amount) = 0;
    virtual void SetYLOBX(Money amount) = 0;
    virtual void SetZFGJJ(Money amount) = 0;
    virtual void SetYXKCSY(Money amount) = 0;
    virtual void SetCCYZ(Money amount) = 0;
};
