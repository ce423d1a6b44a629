#pragma once

#include "ui/grid/PublishedObject.h"
#include "ui/grid/VstSummary.h"

#include <QLocale>

#include <ostream>

/// A row with a value of any kind under "Value", and a text under "Name".
class SampleRow : public TPublishedObject
{
public:
    explicit SampleRow(TVariant value, QString name = {}) : Value(std::move(value)), Name(std::move(name)) {}

    std::span<const TPropInfo> Published() const override
    {
        static const TPropInfo properties[] = {Field("Value", &SampleRow::Value), Field("Name", &SampleRow::Name)};
        return properties;
    }

    TVariant Value;
    QString Name;
};

inline void FillRows(TVSTData& data, const std::vector<TVariant>& values)
{
    data.Rows.clear();
    for (const TVariant& value : values)
        data.Rows.push_back(Make<SampleRow>(value, QString("行%1").arg(data.Rows.size())));
}

inline TVSTColumn& AddColumn(TVSTData& data, const QString& field, TSummaryKind summary = skNone)
{
    TVSTColumn& column = data.Columns.Add();
    column.FieldName = column.Caption = field;
    column.FooterColumn.SummaryKind = summary;
    return column;
}

inline TVariant Text(const char* text)
{
    return QString(text);
}

class ScopedLocale
{
public:
    explicit ScopedLocale(const char* name) { QLocale::setDefault(QLocale(name)); }
    ~ScopedLocale() { QLocale::setDefault(m_before); }

private:
    QLocale m_before;
};
