/*
 * Puts the host's plain income values behind the interfaces that the module reads. A row object
 * holds its own IncomeRow, and its amount getters, its setters and its lookup by name work on that
 * one copy, so an amount that is set shows at once in the others. The list goes through its rows
 * afresh for each total and each sort and stores no result that could go stale.
 */
#pragma once

#include "host/interfaces/f_KJSBItemIntf.h"
#include "refhost/objects/Objects.h"
#include "refhost/objects/Records.h"

#include <optional>

namespace refhost {

// Gives the index of a named amount in IncomeRow's amounts, or nothing for another name. The match
// is exact, so "sre" is not found.
std::optional<Amount> AmountNamed(const QString& name);

// Holds a copy of the record, so it stays valid after the row that it came from is gone.
class Taxpayer : public BusinessObject<INsrItem>
{
public:
    explicit Taxpayer(TaxpayerRecord values) : record(std::move(values)) {}

    QString GetZZLX() override { return record.documentType; }
    QString GetZZHM() override { return record.documentNumber; }
    QString GetNSRXM() override { return record.name; }
    QString GetOtherName() override { return record.otherName; }
    bool HasOtherName() override { return !record.otherName.isEmpty(); }

    TaxpayerRecord record;
};

/// A row of any of the reports.
class TaxItem : public BusinessObject<ITaxItemKJSB>
{
public:
    // The problem is set here only; an empty one means that GetErrorInfo answers with an empty
    // text.
    explicit TaxItem(IncomeRow values = {}, QString problem = {})
        : row(std::move(values)), m_problem(std::move(problem))
    {
    }

    /// An amount by its name, with two decimals, or "XM", "ZZLX", "ZZHM", "GH", "SDXM", "QSRQ", "ZZRQ" or "BZ".
    QString GetValueByName(const QString& name) override;

    // Makes a new object on each call, so errors that a caller adds to it do not stay with the
    // row.
    Ref<IErrorInfo> GetErrorInfo() override;
    // This too is a new object each time, and changes to its record do not reach the row.
    Ref<INsrItem> GetNsrItem() override { return Make<Taxpayer>(row.taxpayer); }
    QString GetXM() override { return row.taxpayer.name; }
    QString GetZZLX() override { return row.taxpayer.documentType; }
    QString GetZZHM() override { return row.taxpayer.documentNumber; }
    // The period is derived from the month and not stored: "202611" runs from 1 to 30 November
    // 2026.
    TDateTime GetQSRQ() override { return ToDateTime(FirstDayOf(row.month)); }
    QString GetSDXM() override { return row.incomeItem; }
    TDateTime GetZZRQ() override { return ToDateTime(LastDayOf(row.month)); }
    QString GetBZ() override { return row.remark; }

    Money GetSRE() override { return row.amounts[SRE]; }
    Money GetSL() override { return row.amounts[SL]; }
    Money GetSSKCS() override { return row.amounts[SSKCS]; }
    Money GetFYKCBZ() override { return row.amounts[FYKCBZ]; }
    Money GetSJYNSE() override { return row.amounts[SJYNSE]; }
    Money GetYJSE() override { return row.amounts[YJSE]; }
    Money GetZYKCDJZE() override { return row.amounts[ZYKCDJZE]; }
    Money GetYNSSDE() override { return row.amounts[YNSSDE]; }
    Money GetYNSE() override { return row.amounts[YNSE]; }
    Money GetJMSE() override { return row.amounts[JMSE]; }
    Money GetMSSD() override { return row.amounts[MSSD]; }
    Money GetQTMSSD() override { return row.amounts[QTMSSD]; }
    Money GetMSXMHJ() override { return row.amounts[MSXMHJ]; }
    Money GetSYBX() override { return row.amounts[SYBX]; }
    Money GetYLBX() override { return row.amounts[YLBX]; }
    Money GetYLOBX() override { return row.amounts[YLOBX]; }
    Money GetZFGJJ() override { return row.amounts[ZFGJJ]; }
    Money GetYXKCSY() override { return row.amounts[YXKCSY]; }
    Money GetCCYZ() override { return row.amounts[CCYZ]; }

    // Each setter stores its one amount and recalculates nothing: after SetSRE, YNSE and the total
    // of SJYNSE stay as they were until the caller sets the amounts they rest on. SL, SSKCS and
    // FYKCBZ have no setter here and are changed through row.
    void SetSRE(Money amount) override { row.amounts[SRE] = amount; }
    void SetSJYNSE(Money amount) override { row.amounts[SJYNSE] = amount; }
    void SetYJSE(Money amount) override { row.amounts[YJSE] = amount; }
    void SetZYKCDJZE(Money amount) override { row.amounts[ZYKCDJZE] = amount; }
    void SetYNSSDE(Money amount) override { row.amounts[YNSSDE] = amount; }
    void SetYNSE(Money amount) override { row.amounts[YNSE] = amount; }
    void SetJMSE(Money amount) override { row.amounts[JMSE] = amount; }
    void SetMSSD(Money amount) override { row.amounts[MSSD] = amount; }
    void SetQTMSSD(Money amount) override { row.amounts[QTMSSD] = amount; }
    void SetMSXMHJ(Money amount) override { row.amounts[MSXMHJ] = amount; }
    void SetSYBX(Money amount) override { row.amounts[SYBX] = amount; }
    void SetYLBX(Money amount) override { row.amounts[YLBX] = amount; }
    void SetYLOBX(Money amount) override { row.amounts[YLOBX] = amount; }
    void SetZFGJJ(Money amount) override { row.amounts[ZFGJJ] = amount; }
    void SetYXKCSY(Money amount) override { row.amounts[YXKCSY] = amount; }
    void SetCCYZ(Money amount) override { row.amounts[CCYZ] = amount; }

    IncomeRow row;

private:
    QString m_problem;
};

// Sorting reorders the shared row references in place, so an index taken before a sort may name
// another row after it.
class TaxItemList : public ItemList<TaxItem, ITaxItems>
{
public:
    Money GetSJYNSETotal() override;
    // A direction other than SORT_ASCENDING sorts descending; the two unnamed numbers have no
    // effect.
    void Sort(const QString& field, int, std::uint8_t direction, int) override;

private:
    /// The order by a field that is no amount.
    virtual int CompareTexts(TaxItem& first, TaxItem& second, const QString& field);
};

} // namespace refhost
