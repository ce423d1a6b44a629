#include "refhost/store/StoreFile.h"

#include "refhost/store/Files.h"
#include "refhost/store/SampleData.h"

#include "platform/FileName.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QUuid>

#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace refhost {

namespace {

constexpr int StoreVersion = 0x564C4D01;

constexpr char DeclarationColumns[] = R"((
    kjywrid INTEGER NOT NULL, sdyf TEXT NOT NULL, report TEXT NOT NULL,
    type INTEGER, state INTEGER, feedback_result INTEGER, feedback_message TEXT, send_mode INTEGER, last_send REAL,
    serial INTEGER, needs_build INTEGER, invalidating INTEGER, dept_code TEXT,
    income INTEGER, payable INTEGER, paid INTEGER, taxpayers INTEGER, person_times INTEGER,
    PRIMARY KEY (kjywrid, sdyf, report)))";

// Amounts are scaled by 10000, except kjsdsbgb.sre: the module's check compares that with yuan.
void CreateTables(Database& database)
{
    QString amountColumns;
    for (const char* name : AmountNames)
        amountColumns += QString(name).toLower() + " NUMERIC NOT NULL, ";

    const QString statements[] = {
        "CREATE TABLE host_state (name TEXT PRIMARY KEY, value)",
        "CREATE TABLE user_settings (section TEXT, name TEXT, value TEXT, PRIMARY KEY (section, name))",
        R"(CREATE TABLE agents (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT, special_industry INTEGER,
               channel INTEGER, dept_code TEXT, dept_name TEXT))",
        R"(CREATE TABLE staff (kjywrid INTEGER PRIMARY KEY, name TEXT, mobile TEXT, landline TEXT, post TEXT,
               address TEXT, handles_tax INTEGER))",
        R"(CREATE TABLE taxpayers (id INTEGER PRIMARY KEY, kjywrid INTEGER, document_type TEXT, document_number TEXT,
               name TEXT, other_name TEXT, staff_number TEXT, UNIQUE (kjywrid, document_type, document_number)))",
        "CREATE TABLE kjsdsbgb (id INTEGER PRIMARY KEY, kjywrid INTEGER, sdyf TEXT, report TEXT, nsrid INTEGER, "
        "sdxm TEXT, " +
            amountColumns + "bz TEXT)",
        "CREATE INDEX kjsdsbgb_by_declaration ON kjsdsbgb (kjywrid, sdyf, report, sdxm)",
        QString("CREATE TABLE declarations ") + DeclarationColumns,
        "CREATE INDEX declarations_by_month ON declarations (sdyf, report)",
        QString("CREATE TABLE before_correction ") + DeclarationColumns,
        "CREATE TABLE fiscal_payroll (kjywrid INTEGER, sdyf TEXT, paid INTEGER, PRIMARY KEY (kjywrid, sdyf))",
        R"(CREATE TABLE HDZS_HDXX (KJYWRBM TEXT, YXBZ TEXT, HDZSLX TEXT, ST_DATE TEXT, END_DATE TEXT, YSSDXM TEXT,
               HDZSRS INTEGER, HDSL INTEGER, YSSDL INTEGER, HYLRL INTEGER, YYNSE INTEGER, DGYNSE INTEGER, HDZYDM TEXT,
               YGRSRE_SKHD INTEGER, HDRS_SKHD INTEGER, YSRZE_SKHD INTEGER))",
        "CREATE TABLE HDZS_SBDLHD (KJYWRBM TEXT, SDYF TEXT, HDZSLX TEXT, YSSDXM TEXT, HDYNSE INTEGER)",
    };
    for (const QString& statement : statements)
        database.Run(statement);
    database.Run(Format("PRAGMA user_version = %d", StoreVersion));
    database.Run("INSERT INTO host_state VALUES ('store', ?)", {QUuid::createUuid().toString()});
}

// Under another name until it is whole, so that an interrupted first start leaves no half store. The folder serves
// this host alone, so an unfinished store found there was left by one that was stopped.
void CreateStore(const QString& path, const QDir& dataFolder, int enterprises)
{
    const QString unfinished = path + ".new";
    QFile::remove(unfinished);
    auto removeUnfinished = qScopeGuard([&] { QFile::remove(unfinished); });
    {
        Database database(unfinished);
        database.Run("PRAGMA journal_mode = MEMORY");
        database.Transaction([&] {
            CreateTables(database);
            const Settings defaults;
            Books books(database, defaults, dataFolder);
            FillWithSamples(books, enterprises);
        });
    }
    if (!QFile::rename(unfinished, path))
        throw Exception(Format("无法创建数据库“%s”。", path));
    removeUnfinished.dismiss();
}

enum class StoreState { Sound, Damaged, InUse };

StoreState LookThrough(const QString& path, Database::Access access)
{
    try {
        Database database(path, access);
        return database.Value("PRAGMA user_version") == StoreVersion && database.Value("PRAGMA quick_check") == "ok"
                   ? StoreState::Sound
                   : StoreState::Damaged;
    } catch (const Database::Busy&) {
        return StoreState::InUse;
    } catch (const Exception&) {
        return StoreState::Damaged;
    }
}

// An ordinary look at a store in WAL mode makes its -wal and -shm files, even through a read-only connection, and
// nothing that lies beside the store is ever removed, since another program may have made it. Without a log, the
// file alone is the store, and is read as one that does not change, which makes nothing beside it. A log there may
// hold data, so the store is then read with it; a rollback journal that a crash left is rolled back, as any
// ordinary opening would.
Database::Access AccessFor(const QString& path)
{
    if (IsTaken(path + "-journal"))
        return Database::Access::ReadWrite;
    return IsTaken(path + "-wal") ? Database::Access::ReadOnly : Database::Access::Unchanging;
}

// SQLite's shared lock on a store, as its connections take it on this system: a read lock on the range after its
// pending and reserved bytes at 1 GiB. While it is held, no connection writes the store file but through its log,
// and the last one to close leaves that log beside it rather than copying it in. It belongs to its open file, not to
// the process, so it leaves the locks of this process's own connections alone.
class SharedLock
{
public:
    /// False when another connection kept the store for longer than the busy timeout.
    bool Take(const QString& path)
    {
        m_file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_file < 0)
            return true; // the look says what is wrong with it
        struct flock range = {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        range.l_start = SharedFirst;
        range.l_len = SharedSize;
        const auto until = std::chrono::steady_clock::now() + Database::BusyTimeout;
        while (fcntl(m_file, F_OFD_SETLK, &range) != 0) {
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
                return true; // a system without such locks: the look is then as good as the first
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    SharedLock() = default;
    ~SharedLock()
    {
        if (m_file >= 0)
            close(m_file);
    }
    Q_DISABLE_COPY_MOVE(SharedLock)

private:
    static constexpr off_t SharedFirst = 0x40000000 + 2;
    static constexpr off_t SharedSize = 510;

    int m_file = -1;
};

StoreState LookAt(const QString& path)
{
    const StoreState first = LookThrough(path, AccessFor(path));
    if (first != StoreState::Damaged || AccessFor(path) != Database::Access::Unchanging)
        return first;
    // That look took no lock, so a program that wrote the store meanwhile can have made it look damaged. So it looks
    // once more under the lock that any reader takes, and if a log has come meanwhile, through a connection.
    {
        SharedLock lock;
        if (!lock.Take(path))
            return StoreState::InUse;
        const StoreState locked = LookThrough(path, Database::Access::Unchanging);
        if (AccessFor(path) == Database::Access::Unchanging)
            return locked;
    }
    return LookThrough(path, AccessFor(path));
}

// What the user can do about a store or a data folder that cannot be written.
Exception CannotWrite(const char* what, const QString& path, const QString& reason)
{
    return Exception(Format("无法写入%s“%s”：%s。请让当前用户可以写入它，或改用其他数据目录。", what, path, reason));
}

} // namespace

// The lock is on the folder itself, so that it needs no file, and is an flock, which the system drops with the last
// descriptor of the process that holds it.
DataFolder::DataFolder(const QString& path) : QDir(QDir(path).absolutePath())
{
    std::error_code error;
    std::filesystem::create_directories(filesystemAbsolutePath(), error);
    if (error)
        throw CannotWrite("数据目录", this->path(), QString::fromStdString(error.message()));
    m_lock = open(QFile::encodeName(this->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock < 0)
        throw CannotWrite("数据目录", this->path(), qt_error_string(errno));
    if (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        close(m_lock);
        if (reason == EWOULDBLOCK) {
            throw Exception(Format("数据目录“%s”正被另一个运行中的本程序使用。请先关闭那个程序，或改用其他数据目录。",
                                   this->path()));
        }
        throw Exception(
            Format("无法锁定数据目录“%s”：%s。请改用其他数据目录。", this->path(), qt_error_string(reason)));
    }
    QTemporaryFile probe(filePath("probe"));
    if (!probe.open()) {
        const QString problem = WritePermissionProblem(this->path());
        close(m_lock);
        throw CannotWrite("数据目录", this->path(), problem.isEmpty() ? probe.errorString() : problem);
    }
}

DataFolder::~DataFolder()
{
    close(m_lock);
}

QString PrepareStore(const QDir& dataFolder, int enterprises)
{
    const QString path = dataFolder.filePath("books.sqlite");
    if (!QFile::exists(path)) {
        CreateStore(path, dataFolder, enterprises);
    } else if (const StoreState state = LookAt(path); state == StoreState::InUse) {
        throw Database::Busy(path, Database::BusyTimeout);
    } else if (state == StoreState::Damaged) {
        throw Exception(Format("数据库“%s”已损坏或不属于本程序。文件未作改动，请恢复它或改用其他数据目录。", path));
    }
    if (QFile file(path); !file.open(QIODevice::ReadWrite)) {
        const QString problem = WritePermissionProblem(path);
        throw CannotWrite("数据库", path, problem.isEmpty() ? file.errorString() : problem);
    }
    return path;
}

} // namespace refhost
