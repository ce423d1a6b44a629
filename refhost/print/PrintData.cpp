#include "refhost/print/PrintData.h"

#include <QRegularExpression>

namespace refhost {

void MemDataSet::AddField(const QString& name, TFieldType type, int, int)
{
    if (m_open || m_indexOfName.contains(name))
        throw Exception("无法添加字段" + name);
    m_indexOfName.insert(name, m_fields.size());
    m_fields.push_back({type});
}

bool MemDataSet::Open()
{
    m_open = !m_fields.empty();
    return m_open;
}

// A record that was begun and not posted is dropped.
void MemDataSet::Append()
{
    if (!m_open)
        throw Exception("数据表尚未打开。");
    const auto startRecord = [this](auto& values) {
        values.resize(m_posted);
        values.emplace_back();
    };
    for (Field& field : m_fields) {
        if (field.Type == FIELDTYPE_TEXT)
            startRecord(field.Texts);
        else
            startRecord(field.Numbers);
    }
    m_appending = true;
}

void MemDataSet::Post()
{
    RequireNewRecord();
    m_appending = false;
    ++m_posted;
}

void MemDataSet::SetString(const QString& field, const QString& value)
{
    RequireNewRecord();
    m_fields[IndexOf(field, FIELDTYPE_TEXT)].Texts.back() = value;
}

void MemDataSet::SetFloat(const QString& field, double value)
{
    RequireNewRecord();
    m_fields[IndexOf(field, FIELDTYPE_FLOAT)].Numbers.back() = value;
}

void MemDataSet::SetGetTextProc(const QString& field, TGetTextProc handler)
{
    m_fields[IndexOf(field, FIELDTYPE_TEXT)].GetText = std::move(handler);
}

QString MemDataSet::DisplayText(int record, const QString& field) const
{
    const Field& found = m_fields[IndexOf(field, FIELDTYPE_TEXT)];
    return found.GetText ? found.GetText(found.Texts.at(record)) : found.Texts.at(record);
}

double MemDataSet::Number(int record, const QString& field) const
{
    return m_fields[IndexOf(field, FIELDTYPE_FLOAT)].Numbers.at(record);
}

size_t MemDataSet::IndexOf(const QString& field, TFieldType type) const
{
    const auto index = m_indexOfName.constFind(field);
    if (index == m_indexOfName.cend() || m_fields[*index].Type != type)
        throw Exception(Format("数据表没有%s字段%s。", QString(type == FIELDTYPE_TEXT ? "文本" : "数值"), field));
    return *index;
}

void MemDataSet::RequireNewRecord() const
{
    if (!m_appending)
        throw Exception("数据表没有正在添加的记录。");
}

void ReportParams::SetParam(const GbkText& name, const GbkText& value)
{
    m_values.insert(name.ToString(), value.ToString());
}

QString ReportParams::Expand(const QString& text) const
{
    static const QRegularExpression placeholder(R"(\{(\w+)\})");
    QString expanded;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        const QString name = match.captured(1);
        if (!m_values.contains(name))
            throw Exception(Format("缺少报表参数%s。", name));
        expanded += text.sliced(done, match.capturedStart() - done) + m_values[name];
        done = match.capturedEnd();
    }
    return expanded + text.sliced(done);
}

} // namespace refhost
