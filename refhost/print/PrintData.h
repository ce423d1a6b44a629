#pragma once

#include "host/interfaces/f_PrintIntf.h"

#include <QHash>

#include <vector>

namespace refhost {

/// Keeps a text whole, also when it is longer than its field's size. Misuse throws.
class MemDataSet : public TInterfacedObject<IMemDataSet>
{
public:
    void SetString(const QString& field, const QString& value) override;
    void SetFloat(const QString& field, double value) override;
    void SetGetTextProc(const QString& field, TGetTextProc handler) override;
    void AddField(const QString& name, TFieldType type, int size, int flags) override;
    void Append() override;
    void Post() override;
    bool Open() override;

    /// Of the records that have been posted.
    int RecordCount() const { return m_posted; }
    /// A text field as it is shown, after its handler if it has one.
    QString DisplayText(int record, const QString& field) const;
    double Number(int record, const QString& field) const;

private:
    struct Field {
        TFieldType Type;
        std::vector<QString> Texts;
        std::vector<double> Numbers;
        TGetTextProc GetText;
    };

    size_t IndexOf(const QString& field, TFieldType type) const;
    void RequireNewRecord() const;

    std::vector<Field> m_fields;
    QHash<QString, size_t> m_indexOfName;
    bool m_open = false;
    bool m_appending = false;
    int m_posted = 0;
};

class ReportParams : public TInterfacedObject<IReportParams>
{
public:
    void SetParam(const GbkText& name, const GbkText& value) override;

    /// The text with each "{name}" replaced by that parameter. Throws when one has not been set.
    QString Expand(const QString& text) const;

private:
    QHash<QString, QString> m_values;
};

} // namespace refhost
