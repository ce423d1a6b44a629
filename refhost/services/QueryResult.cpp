/*
 * Prepares a query's result for the grid and the printer. ColumnList picks the columns that suit
 * the report, ShownText turns a field of an item into the text to show, and Pager cuts the full
 * list into pages. The list made for a page sorts through ShownText as well.
 */
#include "refhost/services/QueryResult.h"

#include "refhost/services/CommonServices.h"
#include "refhost/services/Dictionaries.h"

namespace refhost {

namespace {

std::vector<ColumnRecord> ColumnsOf(const QString& reportCode)
{
    // An entry with just a field and a caption takes the width 90 and the amount type from
    // ColumnRecord's defaults.
    const ColumnRecord all[] = {
        {"XM", "姓名", 80, TextColumn},
        {"GH", "工号", 60, TextColumn},
        {"ZZLX", "证照类型", 90, TextColumn},
        {"ZZHM", "证照号码", 165, TextColumn},
        {"SDXM", "所得项目", 130, TextColumn},
        {"QSRQ", "所得期间起", 90, DateColumn},
        {"ZZRQ", "所得期间止", 90, DateColumn},
        {"SRE", "收入额"},
        {"MSSD", "免税所得"},
        {"CCYZ", "财产原值"},
        {"YXKCSY", "允许扣除的税费", 110},
        {"MSXMHJ", "扣除项目合计", 100},
        {"FYKCBZ", "减除费用"},
        {"ZYKCDJZE", "准予扣除的捐赠额", 120},
        {"YNSSDE", "应纳税所得额", 100},
        {"SL", "税率", 60, RateColumn},
        {"SSKCS", "速算扣除数"},
        {"YNSE", "应纳税额"},
        {"JMSE", "减免税额"},
        {"YJSE", "已扣缴税额"},
        {"SJYNSE", "实际应纳税额", 100},
    };
    const QStringList leftOut = reportCode == REPORT_SB0636 ? QStringList{"GH", "MSSD", "MSXMHJ", "FYKCBZ", "SSKCS"}
                                                            : QStringList{"CCYZ", "YXKCSY"};
    std::vector<ColumnRecord> columns;
    std::ranges::copy_if(all, std::back_inserter(columns),
                         [&](const ColumnRecord& column) { return !leftOut.contains(column.field); });
    return columns;
}

/// Sorts by what the user sees, so that the paper has the grid's order.
class PageList : public TaxItemList
{
    int CompareTexts(TaxItem& first, TaxItem& second, const QString& field) override
    {
        const QString left = ShownText(first, field);
        const QString right = ShownText(second, field);
        // Staff numbers have a comparison of their own; the rest are compared as plain text.
        return field == "GH" ? BaseFuncs().CompareGH(left, right) : CompareText(left, right);
    }
};

} // namespace

QString ShownText(TaxItem& item, const QString& field)
{
    // Must come before the amounts, because the rate is stored among them and would otherwise be
    // shown as money. A rate of 0.2 gives "20%".
    if (field == "SL")
        return FloatToStr((item.GetSL() * 100).ToDouble()) + '%';
    if (const auto amount = AmountNamed(field))
        return BaseFuncs().FormatMoney(item.row.amounts[*amount].ToDouble(), 2);
    const QString text = item.GetValueByName(field);
    // A code without a name is shown as it is, so that it does not vanish from the view.
    if (field == "ZZLX")
        return DocumentTypeNames().value(text, text);
    return field == "SDXM" ? IncomeItemNames().value(text, text) : text;
}

QString ColumnInfo::GetDataTypeText()
{
    // Amounts and rates both count as numbers here.
    return record.type == TextColumn ? "文本" : record.type == DateColumn ? "日期" : "数值";
}

ColumnList::ColumnList(const QString& reportCode)
{
    for (const ColumnRecord& column : ColumnsOf(reportCode))
        columns.push_back(Make<ColumnInfo>(column));
}

Ref<TaxItemList> Pager::CurrentPage()
{
    // With 45 records, page 3 starts at 40 and ends at 45, not 60. GetPageIndex keeps the page
    // within range, so the start cannot pass the end; an empty list gives 0 to 0.
    const int first = (GetPageIndex() - 1) * PageSize;
    const int end = std::min(first + PageSize, GetRecordCount());
    const Ref<TaxItemList> page = Make<PageList>();
    page->items.assign(m_all->items.begin() + first, m_all->items.begin() + end);
    return page;
}

} // namespace refhost
