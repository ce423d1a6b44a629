#include "refhost/store/Database.h"

#include "refhost/store/Files.h"
#include "refhost/store/StartFiles.h"
#include "refhost/store/SystemReason.h"

#include "platform/FileName.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QUrl>

#include <optional>
#include <thread>

#include <cerrno>
#include <sys/statvfs.h>

namespace refhost {

namespace {

// SQLite's primary result codes, which Qt gives as the native code, extended by more bits that tell which call of
// the system failed.
enum SqliteResult {
    SqlitePermission = 3,
    SqliteBusy = 5,
    SqliteNoMemory = 7,
    SqliteReadOnly = 8,
    SqliteInputOutput = 10,
    SqliteCorrupt = 11,
    SqliteFull = 13,
    SqliteCannotOpen = 14,
    SqliteNotADatabase = 26,
};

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

// The file that holds the store: the end of its link, on whose disk SQLite writes.
QString StoreFileOf(const QString& path)
{
    const QFileInfo store(path);
    return store.isSymLink() && !store.canonicalFilePath().isEmpty() ? store.canonicalFilePath() : path;
}

// SQLite tells a file that the disk has no room for as an error of the system's call when it is the shared memory
// file that cannot grow; the disk then has no block left for this user.
bool HasNoRoom(const QString& store)
{
    struct statvfs disk = {};
    return statvfs(QFile::encodeName(QFileInfo(store).path()).constData(), &disk) == 0 && disk.f_bavail == 0;
}

// The first of the store, the files beside it and its folder that this user may not write, with the reason; none
// when each may be written.
std::optional<Exception> WriteProblemOf(const QString& store)
{
    const QString folder = QFileInfo(store).path();
    for (const auto& [what, path] : {std::pair{"数据库", store},
                                     {"预写日志", store + "-wal"},
                                     {"共享内存文件", store + "-shm"},
                                     {"回滚日志", store + "-journal"},
                                     {"数据库所在的文件夹", folder}}) {
        if (!IsTaken(path))
            continue;
        QString problem = WritePermissionProblem(path);
        if (problem.isEmpty())
            problem = AccessProblem(path, W_OK);
        if (!problem.isEmpty())
            return CannotWrite(what, path, problem);
    }
    return std::nullopt;
}

// The user's words for the failure: which store, what stops it, and what to do.
Exception StoreFailure(const QString& path, int code)
{
    const QString store = StoreFileOf(path);
    const auto full = [&] {
        return Exception(Format("无法写入数据库“%s”：%s。请在它所在的磁盘上腾出空间，或改用其他数据目录。", store,
                                SystemReason(ENOSPC)));
    };
    switch (code & 0xff) {
    case SqliteFull:
        return full();
    case SqliteInputOutput:
        if (HasNoRoom(store))
            return full();
        return Exception(
            Format("无法读写数据库“%s”：%s。请检查它所在的磁盘，或改用其他数据目录。", store, SystemReason(EIO)));
    case SqlitePermission:
    case SqliteReadOnly:
        return WriteProblemOf(store).value_or(CannotWrite("数据库", store, SystemReason(EACCES)));
    // SQLite does not say why it could not open the file, but the system tells what keeps the user from it.
    case SqliteCannotOpen:
        if (const QString problem = AccessProblem(store, R_OK); !problem.isEmpty())
            return CannotUse("读取", "数据库", store, problem);
        return WriteProblemOf(store).value_or(
            Exception(Format("无法打开数据库“%s”。请重试；若仍然失败，请改用其他数据目录。", store)));
    case SqliteCorrupt:
        return Exception(Format("无法读取数据库“%s”：它已损坏。请从备份恢复它，或改用其他数据目录。", store));
    case SqliteNotADatabase:
        return Exception(
            Format("无法读取数据库“%s”：它不是本程序的数据库，或已损坏。请从备份恢复它，或改用其他数据目录。", store));
    case SqliteNoMemory:
        return Exception(Format("无法使用数据库“%s”：%s。请关闭其他程序后重试。", store, SystemReason(ENOMEM)));
    default:
        return Exception(
            Format("无法使用数据库“%s”（错误码 %d）。请重试；若仍然失败，请改用其他数据目录。", store, code));
    }
}

} // namespace

Database::Database(const QString& path, Access access, const QString& shownPath)
    : m_path(path), m_shownPath(shownPath.isEmpty() ? path : shownPath),
      m_connection(QString::number(quintptr(this), 16)),
      m_log([](const QString& text) { qWarning("%s", qUtf8Printable(text)); })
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

// A busy store is not logged: a statement that waits for it fails many times over.
void Database::Fail(const QSqlError& error, std::chrono::milliseconds waited) const
{
    const int code = error.nativeErrorCode().toInt();
    if ((code & 0xff) == SqliteBusy)
        throw Busy(m_shownPath, waited);
    m_log(Format("数据库“%s”：%s（SQLite 错误码 %d，%s）", m_path, error.databaseText(), code, error.driverText()));
    if ((code & 0xff) == SqliteCorrupt || (code & 0xff) == SqliteNotADatabase)
        throw Damaged(QString::fromUtf8(StoreFailure(m_shownPath, code).what()));
    throw StoreFailure(m_shownPath, code);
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
        // SQLite undoes the transaction by itself after some failures, and then refuses these: no failure to log.
        if (outermost) {
            NewQuery().exec("ROLLBACK");
        } else {
            NewQuery().exec("ROLLBACK TO work");
            NewQuery().exec("RELEASE work");
        }
        throw;
    }
}

} // namespace refhost
