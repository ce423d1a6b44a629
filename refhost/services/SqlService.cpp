/*
 * Runs SQL text on the store and hands the result back through the host's query interfaces.
 * Opening a query copies its records into memory, so counting, stepping and rewinding work on that
 * copy, and the row and field objects handed out carry copies of their own. A caller opens first,
 * then reads fields until the end is reached.
 */
#include "refhost/services/SqlService.h"

#include <QSqlError>
#include <QSqlRecord>

namespace refhost {

namespace {

class Field : public TInterfacedObject<IDBField>
{
public:
    explicit Field(QVariant value) : m_value(std::move(value)) {}

    // A value that does not convert, such as NULL or the text "abc", reads as 0 here.
    double AsFloat() override { return m_value.toDouble(); }
    int AsInteger() override { return m_value.toInt(); }
    QString AsString() override { return m_value.toString(); }

private:
    QVariant m_value;
};

class Row : public TInterfacedObject<IDBFields>
{
public:
    explicit Row(QSqlRecord record) : m_record(std::move(record)) {}

    Ref<IDBField> FieldByName(const QString& name) override
    {
        // Without this check an unknown name would give an invalid QVariant, which reads as 0 or
        // an empty text.
        if (!m_record.contains(name))
            throw Exception("查询结果没有字段" + name);
        return Make<Field>(m_record.value(name));
    }

private:
    QSqlRecord m_record;
};

// Reads all rows at once, since SQLite cannot tell their number beforehand.
class Query : public TInterfacedObject<IDBQuery>
{
public:
    explicit Query(Database& database) : m_database(database) {}

    bool Open(const QString& sql) override
    {
        // Drops the earlier rows first, so that a statement that fails to run leaves none of them
        // behind.
        Close();
        QSqlQuery query = m_database.NewQuery();
        if (!query.exec(sql))
            return false;
        while (query.next())
            m_rows.push_back(query.record());
        // `next()` gives false both at the end and on a failure midway; only the error tells them
        // apart.
        return !query.lastError().isValid();
    }

    int GetRecordCount() override { return int(m_rows.size()); }
    // `at` throws std::out_of_range on an empty result, or once `Eof` is true.
    Ref<IDBFields> GetFields() override { return Make<Row>(m_rows.at(m_current)); }
    bool Eof() override { return m_current >= m_rows.size(); }
    void First() override { m_current = 0; }
    void Next() override { ++m_current; }
    void Close() override
    {
        m_rows.clear();
        m_current = 0;
    }

private:
    Database& m_database;
    std::vector<QSqlRecord> m_rows;
    std::size_t m_current = 0;
};

} // namespace

Ref<IDBQuery> SqlService::CreateQuery(const Ref<IInterface>&)
{
    return Make<Query>(m_database);
}

} // namespace refhost
