#pragma once

#include "host/interfaces/f_TaxNsrIntf.h"
#include "platform/DateTime.h"
#include "platform/Money.h"

#include <cstdint>

/// One taxpayer's row of a report. Each setter stores what its getter answers; the module uses them only on an item
/// of its own, for totals.
class ITaxItem : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{0B1083CE-D306-4BB6-9276-0E3BE7233302}"};

    /// Why the row is wrong, after a failed generation.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// Empty when the host has no taxpayer for the row.
    virtual Ref<INsrItem> GetNsrItem() = 0;
    /// The name as the row holds it.
    virtual QString GetXM() = 0;
    /// The code of the identity document's type.
    virtual QString GetZZLX() = 0;
    /// The document's number.
    virtual QString GetZZHM() = 0;
    /// The first day of the income period.
    virtual TDateTime GetQSRQ() = 0;
    /// The income item's code.
    virtual QString GetSDXM() = 0;
    /// The last day of the income period.
    virtual TDateTime GetZZRQ() = 0;
    /// Income.
    virtual Money GetSRE() = 0;
    /// Tax rate.
    virtual Money GetSL() = 0;
    /// Quick deduction.
    virtual Money GetSSKCS() = 0;
    /// Standard deduction of expenses.
    virtual Money GetFYKCBZ() = 0;
    /// Actual tax payable.
    virtual Money GetSJYNSE() = 0;
    /// Tax already withheld.
    virtual Money GetYJSE() = 0;
    /// Deductible donations.
    virtual Money GetZYKCDJZE() = 0;
    /// Taxable income.
    virtual Money GetYNSSDE() = 0;
    /// Tax payable.
    virtual Money GetYNSE() = 0;
    /// Tax relief.
    virtual Money GetJMSE() = 0;
    virtual void SetSRE(Money amount) = 0;
    virtual void SetSJYNSE(Money amount) = 0;
    virtual void SetYJSE(Money amount) = 0;
    virtual void SetZYKCDJZE(Money amount) = 0;
    virtual void SetYNSSDE(Money amount) = 0;
    virtual void SetYNSE(Money amount) = 0;
    virtual void SetJMSE(Money amount) = 0;
    /// Tax-exempt income.
    virtual Money GetMSSD() = 0;
    /// Other tax-exempt income.
    virtual Money GetQTMSSD() = 0;
    /// Total of the exempt items.
    virtual Money GetMSXMHJ() = 0;
    /// Unemployment insurance.
    virtual Money GetSYBX() = 0;
    /// Pension insurance.
    virtual Money GetYLBX() = 0;
    /// Medical insurance.
    virtual Money GetYLOBX() = 0;
};

inline constexpr std::uint8_t SORT_DESCENDING = 0;
inline constexpr std::uint8_t SORT_ASCENDING = 1;

/// A list of tax items.
class ITaxItems : public Extends<IItems>
{
public:
    static constexpr InterfaceId IID{"{0D9245BA-BE8E-4BD3-A675-9062D92C523F}"};

    /// The sum of their actual tax payable.
    virtual Money GetSJYNSETotal() = 0;
    /// Sorts by that field as the grid shows it; an empty name keeps the order. The reserved values are 0 and 1.
    virtual void Sort(const QString& field, int reserved1, std::uint8_t direction, int reserved2) = 0;
};
