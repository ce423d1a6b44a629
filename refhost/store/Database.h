#pragma once

#include "platform/Exception.h"

#include <QSqlQuery>
#include <QVariant>

#include <chrono>
#include <functional>
#include <unordered_map>

namespace refhost {

/// One SQLite connection. Statements are prepared once, take their values for "?", and throw when they fail.
class Database
{
public:
    using RowReader = std::function<void(const QSqlQuery& row)>;

    enum class Access {
        ReadWrite,
        ReadOnly,
        /// Read-only, and trusting that nothing changes the file meanwhile: SQLite then makes no file beside it.
        Unchanging,
    };

    /// How long a statement waits for a lock that another connection holds: about as long as a user would wait for
    /// the host to start, or for one step of a batch.
    static constexpr std::chrono::milliseconds BusyTimeout{10'000};

    /// The failure of a statement that another connection kept from the store: after `waited`, which is about
    /// `BusyTimeout` when SQLite waited for the lock, and less when it gave up at once.
    class Busy : public Exception
    {
    public:
        Busy(const QString& path, std::chrono::milliseconds waited);
    };

    /// The failure of a statement on a store that SQLite finds damaged, or that is no store of SQLite's.
    class Damaged : public Exception
    {
    public:
        using Exception::Exception;
    };

    /// `shownPath` is the store's path as a refusal names it, when that is not the file opened, as while it is made
    /// under another name.
    explicit Database(const QString& path, Access access = Access::ReadWrite, const QString& shownPath = {});
    ~Database();
    Q_DISABLE_COPY_MOVE(Database)

    void Run(const QString& sql, const QVariantList& values = {}) { Each(sql, values, {}); }
    /// For a statement outside a transaction that SQLite lets fail at once while another connection writes, rather
    /// than wait: one that reads the store and then takes the write lock, as a change of the journal mode does. It is
    /// run again until that lock is free, for up to `BusyTimeout` in all.
    void RunWhenFree(const QString& sql);
    /// The reader must not run the same statement.
    void Each(const QString& sql, const QVariantList& values, const RowReader& read);
    /// The first field of the last row; invalid when there is no row.
    QVariant Value(const QString& sql, const QVariantList& values = {});
    /// For a statement that comes with its values in its text, and so is not worth keeping.
    QSqlQuery NewQuery() const;

    /// Where SQLite's own words on a failure go, while the user is told it in theirs; by default Qt's warnings, which
    /// reach the standard error.
    void LogTo(std::function<void(const QString& text)> log) { m_log = std::move(log); }

    /// Runs `body` as one transaction, or as a part of the one that is running. A failure undoes it. The transaction
    /// takes the write lock at once, waiting for it if need be, so `body` may read before it writes.
    void Transaction(const std::function<void()>& body);

private:
    [[noreturn]] void Fail(const QSqlError& error, std::chrono::milliseconds waited = {}) const;

    QString m_path;
    QString m_shownPath;
    QString m_connection;
    std::function<void(const QString& text)> m_log;
    int m_transactions = 0;
    std::unordered_map<QString, QSqlQuery> m_prepared;
};

} // namespace refhost
