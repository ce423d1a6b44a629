/*
 * Fills `FooterValues` with one text for each column, from the rows or from the owner's event.
 * `Calculate` asks the event first, summarises the field itself when that is not handled, and
 * leaves the formatting to the footer column. Sums need numbers, while minimum and maximum pass
 * over values that are none.
 */
#include "ui/grid/VstSummary.h"

#include "host/f_DebugIntf.h"

#include <cmath>

void TVSTDataSummary::Calculate(const TGetFooterValueEvent& onGetFooterValue)
{
    // Old texts go first, so a grid without rows ends with empty footers.
    m_data.FooterValues = QStringList(m_data.Columns.Count());
    if (m_data.Rows.empty())
        return;

    TVariant supplied;
    bool handled = false;
    for (int index = 0; index < m_data.Columns.Count(); ++index) {
        const TVSTFooterColumn& footer = *m_data.Columns.FooterColumns(index);
        if (footer.SummaryKind == skNone)
            continue;
        if (onGetFooterValue)
            onGetFooterValue(footer, supplied, handled);
        m_data.FooterValues[index] =
            footer.FormatValue(handled ? supplied : Summarise(footer.SummaryKind, footer.Column.FieldName));
    }
}

TVariant TVSTDataSummary::Summarise(TSummaryKind kind, const QString& fieldName) const
{
    // A column without a field name gives Null even for a count, and its footer stays empty.
    switch (fieldName.isEmpty() ? skNone : kind) {
    case skSum:
        return DoSum(fieldName);
    case skMin:
        return DoMin(fieldName);
    case skMax:
        return DoMax(fieldName);
    case skCount:
        return int(m_data.Rows.size());
    case skAverage:
        return DoAvg(fieldName);
    case skNone:
        break;
    }
    return Null;
}

double TVSTDataSummary::DoSum(const QString& fieldName) const
{
    double sum = 0;
    for (const Ref<IInterface>& row : m_data.Rows) {
        Logged("TVSTDataSummary.DoSum", [&] {
            const TVariant value = m_data.ValueReader->GetPropValue(row, fieldName);
            // Null from the reader is not yet final: the row itself is asked by name before the
            // value is added.
            sum += VarToFloat(VarIsNull(value) ? row.As<IBusinessObject>()->GetValueByName(fieldName) : value);
        });
    }
    return sum;
}

double TVSTDataSummary::DoAvg(const QString& fieldName) const
{
    // `Calculate` returns early without rows, so the divisor is at least 1.
    return DoSum(fieldName) / double(m_data.Rows.size());
}

TVariant TVSTDataSummary::Extreme(const QString& fieldName, const std::function<bool(double, double)>& beats) const
{
    TVariant best = Null;
    for (const Ref<IInterface>& row : m_data.Rows) {
        const TVariant value = m_data.ValueReader->GetPropValue(row, fieldName);
        const std::optional<double> number = VarAsNumber(value);
        // NaN is kept out because nothing would beat it once it was first. Storing `value` instead
        // of `number` keeps a date a date for the footer. For a minimum over 3, Null and 1, `best`
        // goes from 3 to 1.
        if (number && !std::isnan(*number) && (VarIsNull(best) || beats(*number, VarToFloat(best))))
            best = value;
    }
    return best;
}
