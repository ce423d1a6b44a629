/*
 * Looks up a row's fields by name, and totals and sorts rows. The lookup of an amount's name
 * serves both the text of a field and the sort, which compares amounts as numbers and other fields
 * by their texts.
 */
#include "refhost/objects/TaxItem.h"

#include "refhost/objects/ErrorInfo.h"

#include <algorithm>

namespace refhost {

std::optional<Amount> AmountNamed(const QString& name)
{
    const auto found = std::ranges::find_if(AmountNames, [&](const char* known) { return name == known; });
    // The position in AmountNames is the enum's value, so both must keep the same order: "YLBX" is
    // at index 2, which is YLBX.
    return found == std::end(AmountNames) ? std::nullopt : std::optional(Amount(found - std::begin(AmountNames)));
}

QString TaxItem::GetValueByName(const QString& name)
{
    // This tests the optional, not the index in it, so SRE with its index 0 is found too.
    if (const auto amount = AmountNamed(name))
        return row.amounts[*amount].ToString();
    if (name == "QSRQ" || name == "ZZRQ")
        return DateOf(name == "QSRQ" ? GetQSRQ() : GetZZRQ()).toString(Qt::ISODate);

    const std::pair<const char*, const QString&> texts[] = {{"XM", row.taxpayer.name},
                                                            {"ZZLX", row.taxpayer.documentType},
                                                            {"ZZHM", row.taxpayer.documentNumber},
                                                            {"GH", row.taxpayer.staffNumber},
                                                            {"SDXM", row.incomeItem},
                                                            {"BZ", row.remark}};
    for (const auto& [field, text] : texts) {
        if (name == field)
            return text;
    }
    // The base class throws for a name that matched nothing above.
    return BusinessObject::GetValueByName(name);
}

Ref<IErrorInfo> TaxItem::GetErrorInfo()
{
    return Make<ErrorInfo>(m_problem);
}

Money TaxItemList::GetSJYNSETotal()
{
    Money total;
    for (const Ref<TaxItem>& item : items)
        total += item->GetSJYNSE();
    return total;
}

int TaxItemList::CompareTexts(TaxItem& first, TaxItem& second, const QString& field)
{
    return CompareText(first.GetValueByName(field), second.GetValueByName(field));
}

void TaxItemList::Sort(const QString& field, int, std::uint8_t direction, int)
{
    // Without a field the rows keep their order; an empty name would otherwise end in the
    // exception for unknown fields.
    if (field.isEmpty())
        return;
    const auto before = [&, amount = AmountNamed(field)](TaxItem& first, TaxItem& second) {
        // As numbers 9.00 comes before 10.00; as texts it could come after.
        return amount ? first.row.amounts[*amount] < second.row.amounts[*amount]
                      : CompareTexts(first, second, field) < 0;
    };
    std::ranges::stable_sort(items, [&](const Ref<TaxItem>& first, const Ref<TaxItem>& second) {
        // Descending order swaps the arguments instead of negating the result, so equal rows still
        // compare as equal and the stable sort keeps their order.
        return direction == SORT_ASCENDING ? before(*first, *second) : before(*second, *first);
    });
}

} // namespace refhost
