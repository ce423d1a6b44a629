#pragma once

#include "ui/grid/VstColumns.h"
#include "ui/grid/f_PropValue.h"

#include <QStringList>

#include <functional>

/// What an object grid shows, apart from its widgets.
struct TVSTData {
    std::vector<Ref<IInterface>> Rows;
    TVSTColumns Columns;
    Ref<IPropValueObject> ValueReader = Make<TPropValueObject>();
    /// One text for each column.
    QStringList FooterValues;
};

/// Sets `handled` to supply a footer value. Both keep what the last call left in them, so set both every time.
using TGetFooterValueEvent = std::function<void(const TVSTFooterColumn&, TVariant& value, bool& handled)>;

/// Computes the footer cells from the rows.
class TVSTDataSummary
{
public:
    explicit TVSTDataSummary(TVSTData& data) : m_data(data) {}

    void Calculate(const TGetFooterValueEvent& onGetFooterValue = {});

private:
    TVariant Summarise(TSummaryKind kind, const QString& fieldName) const;
    /// A row that fails is logged and adds nothing.
    double DoSum(const QString& fieldName) const;
    double DoAvg(const QString& fieldName) const;
    /// The value as it was read; Null when no row has a number.
    TVariant DoMin(const QString& fieldName) const { return Extreme(fieldName, std::less()); }
    TVariant DoMax(const QString& fieldName) const { return Extreme(fieldName, std::greater()); }
    TVariant Extreme(const QString& fieldName, const std::function<bool(double, double)>& beats) const;

    TVSTData& m_data;
};
