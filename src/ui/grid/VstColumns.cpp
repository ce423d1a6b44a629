/*
 * Holds the grid's columns and turns their values into cell and footer texts. A footer text is
 * built from the column's `DisplayFormat` or else from a default that depends on the summary kind
 * and the value's type.
 */
#include "ui/grid/VstColumns.h"

#include "platform/Text.h"
#include "ui/grid/NumberFormat.h"

#include <cmath>

namespace {

QString SummaryPrefix(TSummaryKind kind)
{
    return kind == skMin ? "MIN=" : kind == skMax ? "MAX=" : kind == skAverage ? "AVG=" : "";
}

QString DateText(TDateTime value)
{
    // Day 0 with a time counts as a time alone: 0.5 shows only noon, while 1.5 shows date and
    // time.
    const bool timeAlone = std::trunc(value) == 0 && TimeOf(value) != QTime(0, 0);
    return timeAlone ? TimeToStr(value) : DateTimeToStr(value);
}

} // namespace

QString TVSTFooterColumn::FormatValue(const TVariant& value) const
{
    if (VarIsNull(value) || SummaryKind == skNone)
        return VarToStr(value);
    const QString format = DisplayFormat.isEmpty() ? GetDefaultFormat(value) : DisplayFormat;
    // A date bypasses `FormatFloat`, which would treat its day count as a plain number.
    if (const auto* date = std::get_if<TVarDate>(&value); date && SummaryKind != skCount)
        return format + DateText(date->Value);
    return FormatFloat(format, VarToFloat(value));
}

QString TVSTFooterColumn::GetDefaultFormat(const TVariant& value) const
{
    if (SummaryKind == skNone)
        return {};
    if (SummaryKind == skCount)
        return "0";
    const QString prefix = SummaryPrefix(SummaryKind);
    if (std::holds_alternative<TVarDate>(value))
        return prefix;
    const QString number = std::holds_alternative<Money>(value) ? CurrencyPattern() : "0.00";
    // The part after the semicolon is for negative numbers and repeats the prefix before the sign:
    // `skMin` gives "MIN=0.00;MIN=-0.00".
    return prefix + number + ';' + prefix + '-' + number;
}

QString TVSTColumn::DisplayText(const TVariant& value) const
{
    const QString text = VarToStr(value);
    if (DisplayKind != dkBoolean)
        return text;
    return text == "1" || text == "是" || CompareText(text, u"true") == 0 ? "是" : "否";
}

TVSTColumn& TVSTColumns::Add()
{
    // Each column has its own allocation, so references to it, its footer's `Column` among them,
    // survive the list's growth.
    return *m_columns.emplace_back(std::make_unique<TVSTColumn>());
}

TVSTColumn* TVSTColumns::Items(int index) const
{
    return index >= 0 && index < Count() ? m_columns[index].get() : nullptr;
}

TVSTFooterColumn* TVSTColumns::FooterColumns(int index) const
{
    TVSTColumn* column = Items(index);
    return column ? &column->FooterColumn : nullptr;
}
