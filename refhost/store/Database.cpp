#include "refhost/store/Database.h"

#include "platform/Exception.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QUrl>

namespace refhost {

namespace {

Exception Failure(const QSqlError& error)
{
    return Exception("数据库操作失败：" + error.text());
}

} // namespace

Database::Database(const QString& path, Access access) : m_connection(QString::number(quintptr(this), 16))
{
    QSqlError error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", m_connection);
        if (access == Access::Unchanging) {
            database.setDatabaseName(
                QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) + "?immutable=1");
            database.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        } else {
            database.setDatabaseName(path);
            if (access == Access::ReadOnly)
                database.setConnectOptions("QSQLITE_OPEN_READONLY");
        }
        if (database.open())
            return;
        error = database.lastError();
    }
    QSqlDatabase::removeDatabase(m_connection);
    throw Failure(error);
}

Database::~Database()
{
    m_prepared.clear();
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlQuery Database::NewQuery() const
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    return query;
}

void Database::Each(const QString& sql, const QVariantList& values, const RowReader& read)
{
    auto prepared = m_prepared.find(sql);
    if (prepared == m_prepared.end()) {
        QSqlQuery query = NewQuery();
        if (!query.prepare(sql))
            throw Failure(query.lastError());
        prepared = m_prepared.emplace(sql, std::move(query)).first;
    }

    QSqlQuery& query = prepared->second;
    const auto finish = qScopeGuard([&] { query.finish(); });
    for (int index = 0; index < values.size(); ++index) {
        // Qt would store an empty text that was never assigned as NULL.
        const bool emptyText = values[index].typeId() == QMetaType::QString && values[index].toString().isEmpty();
        query.bindValue(index, emptyText ? QString("") : values[index]);
    }
    if (!query.exec())
        throw Failure(query.lastError());
    while (read && query.next())
        read(query);
    if (query.lastError().isValid())
        throw Failure(query.lastError());
}

QVariant Database::Value(const QString& sql, const QVariantList& values)
{
    QVariant value;
    Each(sql, values, [&](const QSqlQuery& row) { value = row.value(0); });
    return value;
}

void Database::Transaction(const std::function<void()>& body)
{
    Run("SAVEPOINT work");
    try {
        body();
        Run("RELEASE work");
    } catch (...) {
        IgnoreFailure([this] { // SQLite undoes the transaction by itself after some failures
            Run("ROLLBACK TO work");
            Run("RELEASE work");
        });
        throw;
    }
}

} // namespace refhost
