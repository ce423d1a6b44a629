#include "refhost/store/Database.h"

#include "platform/Text.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QUrl>

#include <thread>

namespace refhost {

namespace {

// SQLite's primary result code for a lock that another connection holds; Qt gives it as the native code, which
// may be extended by more bits.
constexpr int SqliteBusy = 5;

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Only the wait that there was.
QString BusyText(const QString& path, int seconds)
{
    return seconds > 0
               ? Format("数据库“%s”正被其他程序使用，等待%d秒后仍未释放。请关闭使用它的程序后重试。", path, seconds)
               : Format("数据库“%s”正被其他程序使用。请关闭使用它的程序后重试。", path);
}

} // namespace

Database::Database(const QString& path, Access access) : m_path(path), m_connection(QString::number(quintptr(this), 16))
{
    QSqlError error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", m_connection);
        QString options = Format("QSQLITE_BUSY_TIMEOUT=%d", int(BusyTimeout.count()));
        if (access == Access::Unchanging) {
            database.setDatabaseName(
                QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) + "?immutable=1");
            options += ";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI";
        } else {
            database.setDatabaseName(path);
            if (access == Access::ReadOnly)
                options += ";QSQLITE_OPEN_READONLY";
        }
        database.setConnectOptions(options);
        if (database.open())
            return;
        error = database.lastError();
    }
    QSqlDatabase::removeDatabase(m_connection);
    Fail(error);
}

Database::Busy::Busy(const QString& path, std::chrono::milliseconds waited)
    : Exception(BusyText(path, int(std::chrono::round<std::chrono::seconds>(waited).count())))
{
}

void Database::Fail(const QSqlError& error, std::chrono::milliseconds waited) const
{
    if ((error.nativeErrorCode().toInt() & 0xff) == SqliteBusy)
        throw Busy(m_path, waited);
    throw Exception("数据库操作失败：" + error.text());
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
            Fail(query.lastError());
        prepared = m_prepared.emplace(sql, std::move(query)).first;
    }

    QSqlQuery& query = prepared->second;
    const auto finish = qScopeGuard([&] { query.finish(); });
    for (int index = 0; index < values.size(); ++index) {
        // Qt would store an empty text that was never assigned as NULL.
        const bool emptyText = values[index].typeId() == QMetaType::QString && values[index].toString().isEmpty();
        query.bindValue(index, emptyText ? QString("") : values[index]);
    }
    const Clock::time_point start = Clock::now();
    if (!query.exec())
        Fail(query.lastError(), Since(start));
    while (read && query.next())
        read(query);
    if (query.lastError().isValid())
        Fail(query.lastError(), Since(start));
}

// SQLite calls no busy handler when a connection that holds the read lock asks for the write lock, since the other
// connection may be waiting for that read lock to go. A failed statement lets go of it, so the next attempt can
// succeed once the other has committed. Each attempt waits only for what is left of the timeout.
void Database::RunWhenFree(const QString& sql)
{
    const Clock::time_point start = Clock::now();
    const auto waitAtMost = [this](std::chrono::milliseconds timeout) {
        NewQuery().exec(
            Format("PRAGMA busy_timeout = %d", int(std::max(timeout, std::chrono::milliseconds(1)).count())));
    };
    const auto restore = qScopeGuard([&] { waitAtMost(BusyTimeout); });
    for (;;) {
        waitAtMost(BusyTimeout - Since(start));
        try {
            Run(sql);
            return;
        } catch (const Busy&) {
            if (Since(start) >= BusyTimeout)
                throw Busy(m_path, Since(start));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QVariant Database::Value(const QString& sql, const QVariantList& values)
{
    QVariant value;
    Each(sql, values, [&](const QSqlQuery& row) { value = row.value(0); });
    return value;
}

// A deferred transaction that has read cannot wait for the write lock: SQLite fails it at once when another
// connection writes. So the outermost one takes the lock as it begins, and those within it are savepoints.
void Database::Transaction(const std::function<void()>& body)
{
    const bool outermost = m_transactions == 0;
    Run(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT work");
    ++m_transactions;
    const auto leave = qScopeGuard([this] { --m_transactions; });
    try {
        body();
        Run(outermost ? "COMMIT" : "RELEASE work");
    } catch (...) {
        IgnoreFailure([&] { // SQLite undoes the transaction by itself after some failures
            if (outermost) {
                Run("ROLLBACK");
            } else {
                Run("ROLLBACK TO work");
                Run("RELEASE work");
            }
        });
        throw;
    }
}

} // namespace refhost
