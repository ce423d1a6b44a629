/*
 * Defines the report's columns once, as a table of functions that read a detail item, for both the
 * workbook and the print. A `TReportRow` is made for one medium and moved from item to item, and
 * the text columns read from it. Amount columns take the item itself, so the same getter also
 * serves the item that holds the totals.
 */
#include "batch/output/ReportFields.h"

#include "host/f_BusinessIntf.h"

namespace {

using Item = ITaxItemKJSB;

QString RowNumber(const TReportRow& row)
{
    // `Index` counts from 0, the report from 1.
    return QString::number(row.Index + 1);
}

QString TaxpayerName(const TReportRow& row)
{
    // With another name the cell has two lines, that name first. The second line comes from the
    // taxpayer record in the workbook, but from the detail item in print.
    const Ref<INsrItem> taxpayer = row.Item->GetNsrItem();
    if (!taxpayer || !taxpayer->HasOtherName())
        return row.Item->GetXM();
    return taxpayer->GetOtherName() + CRLF +
           (row.Medium == TReportMedium::Workbook ? taxpayer->GetNSRXM() : row.Item->GetXM());
}

// Printing leaves the default type to the field's display handler.
QString CertificateType(const TReportRow& row)
{
    const QString code = row.Item->GetZZLX();
    return row.Medium == TReportMedium::Workbook ? CertificateTypeText(row.CertificateTypes, code)
                                                 : row.CertificateTypes->GetName(code).ToString();
}

QString IncomeItem(const TReportRow& row)
{
    return row.IncomeItems->GetName(row.Item->GetSDXM()).ToString();
}

QString IncomePeriod(const TReportRow& row)
{
    return DateOf(row.Item->GetQSRQ()).toString(Qt::ISODate) + " 至 " +
           DateOf(row.Item->GetZZRQ()).toString(Qt::ISODate);
}

Money TaxToWithhold(Item& item)
{
    // Tax 100 with a reduction of 30 gives 70.
    return item.GetYNSE() - item.GetJMSE();
}

template <auto Getter>
QString TextOf(const TReportRow& row)
{
    return std::invoke(Getter, *row.Item);
}

template <auto Getter>
constexpr TReportField Amount(const char* name)
{
    // The lambda captures nothing, since `Getter` is a template argument, so it converts to the
    // plain function pointer that the field holds.
    return {.Name = name, .Amount = [](Item& item) { return std::invoke(Getter, item); }};
}

template <auto Getter, auto Setter>
constexpr TReportField Summed(const char* name)
{
    // The getter that reads a row also reads the total back, so `Getter` and `Setter` must belong
    // to the same property.
    TReportField field = Amount<Getter>(name);
    field.HasTotal = true;
    field.SetTotal = [](Item& totals, Money total) { std::invoke(Setter, totals, total); };
    return field;
}

} // namespace

// The order here is the order of the columns. The size is fixed: an entry too many does not
// compile, but one too few would leave a last field with a null name. `ykse` has a total without a
// setter, because `TaxToWithhold` works it out from the totals of `YNSE` and `JMSE`: 300 and 50
// give 250. Rates and other amounts built with `Amount` get no total.
constinit const std::array<TReportField, 27> REPORT_FIELDS{{
    {"SB_NO", 10, RowNumber},
    {"NSRXM", 100, TaxpayerName},
    {"ZZLX", 80, CertificateType},
    {"ZZHM", 80, TextOf<&Item::GetZZHM>},
    {"SDXM", 50, IncomeItem},
    {"SDQJ", 80, IncomePeriod},
    Summed<&Item::GetSRE, &Item::SetSRE>("SRE"),
    Summed<&Item::GetMSSD, &Item::SetMSSD>("MSSD"),
    Summed<&Item::GetYLBX, &Item::SetYLBX>("YLBX"),
    Summed<&Item::GetYLOBX, &Item::SetYLOBX>("YLOBX"),
    Summed<&Item::GetSYBX, &Item::SetSYBX>("SYBX"),
    Summed<&Item::GetZFGJJ, &Item::SetZFGJJ>("ZFGJJ"),
    Summed<&Item::GetCCYZ, &Item::SetCCYZ>("CCYZ"),
    Summed<&Item::GetYXKCSY, &Item::SetYXKCSY>("YXKCSY"),
    Summed<&Item::GetQTMSSD, &Item::SetQTMSSD>("QTMSSD"),
    Summed<&Item::GetMSXMHJ, &Item::SetMSXMHJ>("MSXMHJ"),
    Amount<&Item::GetFYKCBZ>("FYKCBZ"),
    Summed<&Item::GetZYKCDJZE, &Item::SetZYKCDJZE>("ZYKCDJZE"),
    Summed<&Item::GetYNSSDE, &Item::SetYNSSDE>("YNSSDE"),
    Amount<&Item::GetSL>("SL"),
    Amount<&Item::GetSSKCS>("SSKCS"),
    Summed<&Item::GetYNSE, &Item::SetYNSE>("YNSE"),
    Summed<&Item::GetJMSE, &Item::SetJMSE>("JMSE"),
    {.Name = "ykse", .Amount = TaxToWithhold, .HasTotal = true},
    Summed<&Item::GetYJSE, &Item::SetYJSE>("YJSE"),
    Summed<&Item::GetSJYNSE, &Item::SetSJYNSE>("SJYNSE"),
    {"BZ", 50, TextOf<&Item::GetBZ>},
}};

// The dictionaries are fetched once for all rows. `Item` stays null until the first `MoveTo`, so
// no column function may be called before it.
TReportRow::TReportRow(TReportMedium medium)
    : Medium(medium), CertificateTypes(GetZZLXCodeDict()), IncomeItems(GetSDXMCodeDict())
{
}

void TReportRow::MoveTo(const Ref<ITaxItems>& list, int index)
{
    Index = index;
    Item = list->GetItem(index).As<ITaxItemKJSB>();
}

QString CertificateTypeText(const Ref<IZZLXCodeDict>& types, const QString& code)
{
    // The default code is compared as GBK text and gets its name from `GetDefaultName`, not from
    // the lookup by code.
    return (GbkText(code) == types->GetDefaultCode() ? types->GetDefaultName() : types->GetName(code)).ToString();
}

QString LongDateText(TDateTime date)
{
    // Month and day are padded to two digits, as in 2024年03月05日.
    return DateOf(date).toString(u"yyyy年MM月dd日");
}

QString TaxPeriodText(const QString& month)
{
    const Ref<IBaseFuncs> funcs = GetBaseFuncs();
    return Format("%s 至 %s", LongDateText(funcs->GetSDYFStartDate(month)), LongDateText(funcs->GetSDYFEndDate(month)));
}

QString IndustryText(const Ref<IKjywrInfo>& agent)
{
    // Both boxes are part of the text, and exactly one of them is filled.
    return agent->IsTDHY() ? "□一般行业 ■特定行业月份申报" : "■一般行业 □特定行业月份申报";
}
