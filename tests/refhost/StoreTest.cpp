#include "host/interfaces/f_OnlineHelpMgrIntf.h"
#include "host/interfaces/f_RDCJMgrIntf.h"
#include "refhost/objects/Declaration.h"
#include "refhost/store/DataFolder.h"
#include "refhost/store/Files.h"
#include "refhost/store/StoreFile.h"
#include "refhost/store/SystemReason.h"
#include "tests/support/FolderContents.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SyncCalls.h"
#include "tests/support/TestHost.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QtEndian>

#include <latch>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace refhost;
using namespace std::chrono_literals;

namespace {

const DeclarationKey Generated{LargeAgent, WorkingMonth};

// The names of the files made in a folder while it lives, even of those that were removed again.
class MadeFiles
{
public:
    explicit MadeFiles(const QString& folder) : m_watch(inotify_init1(IN_NONBLOCK))
    {
        EXPECT_GE(inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    }
    ~MadeFiles() { close(m_watch); }
    Q_DISABLE_COPY_MOVE(MadeFiles)

    QStringList Names() const
    {
        QStringList names;
        alignas(inotify_event) char events[4096];
        for (ssize_t size; (size = read(m_watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                names += QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_watch;
};

TEST(Store, KeepsItsStatesAcrossARestartAndNoticesDamage)
{
    const QTemporaryDir folder;
    const Settings settings;
    {
        Database database(PrepareStore(folder.path(), 20));
        Books(database, settings, folder.path()).SendByNetwork({Generated});
    }
    const QString path = PrepareStore(folder.path(), 3);
    {
        Database database(path);
        database.Run("PRAGMA journal_mode = WAL"); // as the host leaves it
        Books books(database, settings, folder.path());
        EXPECT_EQ(books.Agents().size(), 20u);
        EXPECT_EQ(books.Find(Generated)->state, SBSTATE_NO_FEEDBACK);
    }
    // Another host may be starting on the same folder, so the look at a store makes nothing beside it that it would
    // have to remove again.
    {
        const MadeFiles made(folder.path());
        PrepareStore(folder.path(), 3);
        EXPECT_EQ(made.Names(), QStringList());
    }
    // A log that was there before may hold data, and is read with the store: that makes the index that goes with it.
    const QByteArray whole = ReadWholeFile(path, 1 << 26);
    const QByteArray pageDamaged = QByteArray(whole).replace(9000, 9000, QByteArray(9000, 7));
    const std::pair<QByteArray, QByteArray> cases[] = {
        {whole.left(whole.size() / 2), {}}, {pageDamaged, {}}, {pageDamaged, QByteArray(5000, 3)}, {{}, {}},
        {QByteArray(5000, 'x'), {}},
    };
    for (const auto& [damaged, earlierLog] : cases) {
        WriteWholeFile(path, damaged);
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(path + suffix);
        if (!earlierLog.isEmpty())
            WriteWholeFile(path + "-wal", earlierLog);
        const MadeFiles made(folder.path());
        QString said;
        try {
            PrepareStore(folder.path(), 3);
        } catch (const Exception&) {
            said = CurrentExceptionMessage();
        }
        EXPECT_EQ(said, Format("数据库“%s”已损坏或不属于本程序。文件未作改动，请恢复它或改用其他数据目录。", path));
        EXPECT_EQ(ReadWholeFile(path, 1 << 26), damaged);
        EXPECT_EQ(QFile::exists(path + "-wal") ? ReadWholeFile(path + "-wal", 1 << 26) : "none",
                  earlierLog.isEmpty() ? "none" : earlierLog);
        EXPECT_EQ(made.Names(), earlierLog.isEmpty() ? QStringList() : QStringList{"books.sqlite-shm"});
    }
}

// Another connection, on a thread of its own, that holds the store with these statements for a while and then
// commits. It holds the store once it has been made.
class Holder
{
public:
    Holder(const QString& path, const QStringList& statements, std::chrono::milliseconds hold)
        : m_thread([=, this] {
              try {
                  Database database(path);
                  for (const QString& statement : statements)
                      database.Run(statement);
                  m_holding.count_down();
                  std::this_thread::sleep_for(hold);
                  database.Run("COMMIT");
              } catch (const Exception&) {
                  ADD_FAILURE() << qPrintable(CurrentExceptionMessage());
                  m_holding.count_down();
              }
          })
    {
        m_holding.wait();
    }
    ~Holder() { m_thread.join(); }
    Q_DISABLE_COPY_MOVE(Holder)

private:
    std::latch m_holding{1};
    std::thread m_thread;
};

// A store in use is not damaged: the look at it waits as long as a user would, and then says that it is in use.
TEST(Store, ThatAnotherProgramHoldsIsWaitedForAndNeverCalledDamaged)
{
    const QTemporaryDir folder;
    const QString path = PrepareStore(folder.path(), 20);
    Database(path).Run("PRAGMA journal_mode = WAL"); // as the host leaves it
    for (const std::chrono::milliseconds hold : {1000ms, Database::BusyTimeout + 1500ms}) {
        SCOPED_TRACE(hold.count());
        const bool longer = hold > Database::BusyTimeout;
        QString failure;
        const auto start = std::chrono::steady_clock::now();
        {
            const Holder holder(path, {"PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE"}, hold);
            const MadeFiles made(folder.path());
            try {
                PrepareStore(folder.path(), 3);
            } catch (const Exception&) {
                failure = CurrentExceptionMessage();
            }
            if (longer) { // a refused start changes nothing
                EXPECT_EQ(made.Names(), QStringList());
            }
        }
        EXPECT_EQ(failure,
                  longer ? Format("数据库“%s”正被其他程序使用，等待10秒后仍未释放。请关闭使用它的程序后重试。", path)
                         : "");
        if (longer) {
            EXPECT_GE(std::chrono::steady_clock::now() - start, Database::BusyTimeout);
        }
    }
    Database database(path);
    EXPECT_EQ(Books(database, Settings(), folder.path()).Agents().size(), 20u);
}

// A crash within a transaction leaves its rollback journal, which an ordinary opening of the store plays back.
TEST(Store, ThatACrashLeftWithItsJournalOpensAsItWasBeforeTheTransaction)
{
    const QTemporaryDir folder;
    const QString path = PrepareStore(folder.path(), 20);
    const auto contents = [](const QString& store) {
        Database database(store);
        return database.Value("SELECT count(*) FROM agents").toString() + ' ' +
               database.Value("SELECT total(length(bz)) FROM kjsdsbgb").toString();
    };
    const QString before = contents(path);
    const QString crashed = folder.filePath("crashed/books.sqlite");
    ASSERT_TRUE(QDir().mkpath(folder.filePath("crashed")));
    {
        Database database(path);
        database.Run("PRAGMA cache_size = 10"); // so that the transaction is written to the store as it goes
        database.Run("BEGIN");
        database.Run("UPDATE kjsdsbgb SET bz = hex(randomblob(200))");
        database.Run("DELETE FROM agents");
        for (const char* suffix : {"", "-journal"}) // as a crash would leave them
            ASSERT_TRUE(QFile::copy(path + suffix, crashed + suffix));
        database.Run("ROLLBACK");
    }
    ASSERT_NE(ReadWholeFile(crashed, 1 << 26), ReadWholeFile(path, 1 << 26));

    EXPECT_EQ(PrepareStore(folder.filePath("crashed"), 3), crashed);
    EXPECT_FALSE(QFile::exists(crashed + "-journal"));
    EXPECT_EQ(contents(crashed), before);
}

// The host's start, without its windows.
class BareHost : public Host
{
public:
    explicit BareHost(const QString& folder) : Host(folder, 3, nullptr) {}
    bool OpenScreen(const ScreenEntry&) override { return false; }

protected:
    void CopyDataReceived(int, const QString&) override {}
};

// What a start on the folder said; empty when the host started, and then did what it is told.
QString StartOn(const QString& folder, const std::function<void(Host& host)>& then = {})
{
    try {
        BareHost host(folder);
        if (then)
            then(host);
        return {};
    } catch (const Exception&) {
        return CurrentExceptionMessage();
    }
}

// The look at a store without a log takes no lock, and so may find a store that a program is writing torn. It is
// then looked at again once that program has let go of it; a start that it keeps waiting for longer than a user would
// says that the store is in use.
TEST(Store, ThatAProgramIsWritingIsNotCalledDamagedForWhatItFoundMeanwhile)
{
    for (const std::chrono::milliseconds hold : {1500ms, Database::BusyTimeout + 1500ms}) {
        SCOPED_TRACE(hold.count());
        const bool longer = hold > Database::BusyTimeout;
        // A new store each time, so that the writer's changes do not leave its pages as they were.
        const QTemporaryDir folder;
        const QString path = PrepareStore(folder.path(), 20);
        QString failure;
        std::chrono::steady_clock::duration took;
        {
            // A program that writes in place, without a journal, and had to put some of its changes into the file.
            const Holder holder(path,
                                {"PRAGMA journal_mode = OFF", "PRAGMA cache_size = 10", "BEGIN",
                                 "UPDATE kjsdsbgb SET bz = hex(randomblob(300))"},
                                hold);
            ASSERT_FALSE(QFile::exists(path + "-journal"));
            const MadeFiles made(folder.path());
            const auto start = std::chrono::steady_clock::now();
            if (longer) {
                failure = StartOn(folder.path());
            } else {
                EXPECT_EQ(PrepareStore(folder.path(), 3), path);
            }
            took = std::chrono::steady_clock::now() - start;
            EXPECT_EQ(made.Names(), QStringList());
        }
        EXPECT_EQ(failure,
                  longer ? Format("数据库“%s”正被其他程序使用，等待10秒后仍未释放。请关闭使用它的程序后重试。", path)
                         : "");
        if (longer) {
            EXPECT_GE(took, Database::BusyTimeout);
            EXPECT_LT(took, hold);
        }
        Database database(path);
        EXPECT_EQ(database.Value("SELECT min(length(bz)) FROM kjsdsbgb"), 600);
    }
}

// Each line of the log has the time, the kind and the text. Errors are always written; the module's trace, and the
// usage events and help that the host notes in it, only while trace is on. A start appends to what was there.
TEST(Log, HoldsTheErrorsAlwaysAndTheTraceAndUsageEventsWhileTraceIsOn)
{
    const QTemporaryDir folder;
    for (const bool trace : {false, true}) {
        SCOPED_TRACE(trace);
        WriteWholeFile(folder.filePath("settings.ini"),
                       Format("[system]\ntrace=%s\n", trace ? "true" : "false").toUtf8());
        const QString said = StartOn(folder.path(), [&](Host& host) {
            const Ref<IDebugger> log = host.services->GetDebugger();
            EXPECT_EQ(log->IsEnabled(), trace);
            const QString round = trace ? "第二次" : "第一次";
            log->WriteErrorW("[TFrmDeclareFeedback.LoadSBFKData]" + round + "无法读取", {}, 0);
            log->WriteError(GbkText(round + "誠"), {}, 0);
            // Called whatever the log says, as a host's other callers may.
            log->Start();
            log->EnterMethod("TFrmPLQYCL.Run", {});
            log->ExitMethod("TFrmPLQYCL.Run", {});
            log->SetFuncCode(GbkText("TFrmPLQYCL" + round), {}, 0);
            host.services->Get<IRDCJManager>()->AddHotSpot("0101");
            DeclarationRecord declaration;
            declaration.key = {LargeAgent, "202610", REPORT_SB0611};
            host.services->Get<IRDCJManager>()->AddDeclareHotSpot(Make<Declaration>(declaration));
            host.services->Get<IOnlineHelpMgr>()->OpenHelp("batch");
        });
        EXPECT_EQ(said, "");
    }
    const QString at = "2026-12-10T09:30:00.000 ";
    EXPECT_EQ(SplitLines(ReadWholeFile(folder.filePath("velmora.log"), 1 << 20)),
              (QStringList{at + "error [TFrmDeclareFeedback.LoadSBFKData]第一次无法读取", at + "error 第一次誠",
                           at + "error [TFrmDeclareFeedback.LoadSBFKData]第二次无法读取", at + "error 第二次誠",
                           at + "start ", at + "enter TFrmPLQYCL.Run", at + "exit TFrmPLQYCL.Run",
                           at + "function TFrmPLQYCL第二次", at + "function usage 0101",
                           at + "function usage SB0611 202610", at + "function help opened for batch"}));
}

// Another program that writes the store in rollback-journal mode, as sqlite3 or a backup tool may leave it: it holds
// the write lock for a while and then commits, or commits in a loop until it is told to stop. It is a process of its
// own, since this one's connections share their locks, and closing a file lets go of all of them.
class RollbackWriter
{
public:
    RollbackWriter(const QString& path, std::chrono::milliseconds hold)
    {
        Start({path, "hold", QString::number(hold.count() / 1000.0)});
    }
    explicit RollbackWriter(const QString& path) { Start({path, "loop", "0"}); }
    ~RollbackWriter() { Finish(); }
    Q_DISABLE_COPY_MOVE(RollbackWriter)

    /// The writer's own connection sees every one of its commits, and the store is whole.
    void Finish()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        m_program.closeWriteChannel();
        EXPECT_TRUE(m_program.waitForFinished(30'000));
        EXPECT_EQ(m_program.exitCode(), 0) << m_program.readAllStandardError().constData();
        EXPECT_EQ(m_program.readAllStandardOutput().trimmed(), "ok");
    }

private:
    void Start(const QStringList& arguments)
    {
        m_program.start("/usr/bin/python3", QStringList{"-c", Script} + arguments);
        ASSERT_TRUE(m_program.waitForStarted());
        while (!m_program.canReadLine() && m_program.waitForReadyRead(10'000)) {
        }
        ASSERT_EQ(m_program.readLine().trimmed(), "started") << m_program.readAllStandardError().constData();
    }

    static constexpr char Script[] = R"(
import select, sqlite3, sys, time
path, mode, hold = sys.argv[1], sys.argv[2], float(sys.argv[3])
store = sqlite3.connect(path, timeout=30, isolation_level=None)
store.execute('PRAGMA journal_mode = DELETE')
if mode == 'hold':
    store.execute('BEGIN IMMEDIATE')
    store.execute('UPDATE agents SET name = name')
    print('started', flush=True)
    time.sleep(hold)
    store.execute('COMMIT')
    print('ok')
    sys.exit()
store.execute('CREATE TABLE IF NOT EXISTS load (id INTEGER PRIMARY KEY, data BLOB)')
print('started', flush=True)
commits = 0
while not select.select([sys.stdin], [], [], 0)[0]:
    store.execute('BEGIN IMMEDIATE')
    for row in range(3):
        store.execute('INSERT INTO load (data) VALUES (randomblob(3000))')
    store.execute('DELETE FROM load WHERE id = (SELECT min(id) FROM load)')
    store.execute('COMMIT')
    commits += 1
    time.sleep(0.001)
rows = store.execute('SELECT count(*) FROM load').fetchone()[0]
check = store.execute('PRAGMA integrity_check').fetchone()[0]
print('ok' if rows == 2 * commits and check == 'ok' else f'{commits} commits, {rows} rows, {check}')
)";

    QProcess m_program;
};

// SQLite lets a statement that has read the store fail at once when it then wants the write lock that another
// program holds; the host's switch to its journal mode is one. The start waits for it as for any lock.
TEST(Store, AStartWaitsForAProgramThatWritesInRollbackModeAsLongAsForAnyOther)
{
    const QTemporaryDir folder;
    const QString path = PrepareStore(folder.path(), 20);
    for (const std::chrono::milliseconds hold : {2000ms, Database::BusyTimeout + 1500ms}) {
        SCOPED_TRACE(hold.count());
        const bool longer = hold > Database::BusyTimeout;
        QFile::remove(folder.filePath("settings.ini"));
        QString failure;
        std::chrono::steady_clock::duration took;
        QString timeout = "none"; // that the host's statements are given after the start
        {
            const RollbackWriter writer(path, hold);
            const auto start = std::chrono::steady_clock::now();
            failure = StartOn(folder.path(),
                              [&](Host& host) { timeout = host.database.Value("PRAGMA busy_timeout").toString(); });
            took = std::chrono::steady_clock::now() - start;
        }
        EXPECT_EQ(failure,
                  longer ? Format("数据库“%s”正被其他程序使用，等待10秒后仍未释放。请关闭使用它的程序后重试。", path)
                         : "");
        EXPECT_GE(took, longer ? Database::BusyTimeout : hold - 500ms);
        EXPECT_LT(took, longer ? hold : Database::BusyTimeout);
        EXPECT_EQ(timeout, longer ? "none" : QString::number(Database::BusyTimeout.count()));
        // A refused start writes no settings; one that succeeds leaves the store in its own journal mode.
        EXPECT_EQ(QFile::exists(folder.filePath("settings.ini")), !longer);
        EXPECT_EQ(Database(path).Value("PRAGMA journal_mode"), longer ? "delete" : "wal");
    }
}

// The look without a lock may read the header and the pages of different commits, while a journal stands beside
// the store or not; and the switch of the journal mode may find the write lock taken. Neither is the store's fault.
TEST(Store, AProgramThatCommitsInALoopInRollbackModeNeverMakesAStartFail)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.filePath("sound")));
    const QString sound = PrepareStore(folder.filePath("sound"), 20);
    // Large enough that a look at it lasts several of the writer's commits.
    Database(sound).Run("CREATE TABLE filler AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 4000) SELECT i, randomblob(3000) AS data FROM n");
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        const QString data = folder.filePath(QString::number(round));
        ASSERT_TRUE(QDir().mkpath(data) && QFile::copy(sound, data + "/books.sqlite"));
        RollbackWriter writer(data + "/books.sqlite");
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * round));
        EXPECT_EQ(StartOn(data), "");
        writer.Finish();
    }
}

// Such a one is said to be busy, but not to have been waited for.
TEST(Store, ABusyStoreIsSaidToHaveBeenWaitedForOnlyWhenItWas)
{
    TestHost host;
    Database& database = host.database;
    database.Run("BEGIN");
    database.Value("SELECT count(*) FROM agents");
    Database(host.dataFolder.filePath("books.sqlite")).Run("UPDATE agents SET name = name || 'x'");
    QString failure;
    const auto start = std::chrono::steady_clock::now();
    try {
        database.Run("UPDATE agents SET name = name");
    } catch (const Database::Busy&) {
        failure = CurrentExceptionMessage();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    database.Run("ROLLBACK");
    EXPECT_EQ(failure, Format("数据库“%s”正被其他程序使用。请关闭使用它的程序后重试。",
                              host.dataFolder.filePath("books.sqlite")));
}

TEST(Store, AWriteWaitsForTheLockThatAnotherProgramHoldsBriefly)
{
    TestHost host;
    const Holder holder(host.dataFolder.filePath("books.sqlite"), {"BEGIN IMMEDIATE", "UPDATE agents SET name = name"},
                        1500ms);
    host.books.SendByNetwork({Generated}); // which reads before it writes
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NO_FEEDBACK);
}

TEST(Store, ATransactionWithinAnotherIsUndoneAloneAndTheOuterOneWhole)
{
    const QTemporaryDir folder;
    Database database(folder.filePath("nested.sqlite"));
    database.Run("CREATE TABLE rows (name TEXT)");
    const auto add = [&](const char* name) { database.Run("INSERT INTO rows VALUES (?)", {name}); };
    const auto names = [&] {
        QStringList names;
        database.Each("SELECT name FROM rows ORDER BY rowid", {},
                      [&](const QSqlQuery& row) { names += row.value(0).toString(); });
        return names.join(' ');
    };
    const auto failing = [](const std::function<void()>& body) {
        return [=] {
            body();
            throw Exception("fails");
        };
    };
    database.Transaction([&] {
        add("outer");
        EXPECT_THROW(database.Transaction(failing([&] { add("undone"); })), Exception);
        database.Transaction([&] { add("inner"); });
    });
    EXPECT_THROW(database.Transaction(failing([&] {
        add("undone");
        database.Transaction([&] { add("undone"); });
    })),
                 Exception);
    database.Transaction([&] { add("again"); });
    EXPECT_EQ(names(), "outer inner again");
}

// The second is refused before it makes anything there, and the folder is free again once the first has gone.
TEST(Store, AFolderServesOneHostAtATime)
{
    const QTemporaryDir folder;
    {
        const DataFolder first(folder.path());
        const MadeFiles made(folder.path());
        QString failure;
        try {
            const DataFolder second(folder.path() + "/.");
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
        EXPECT_EQ(failure, Format("数据目录“%s”正被另一个运行中的本程序使用。请先关闭那个程序，或改用其他数据目录。",
                                  folder.path()));
        EXPECT_EQ(made.Names(), QStringList());
    }
    EXPECT_NO_THROW(DataFolder{folder.path()});
}

// Root may write anything, so a look at what cannot be written is taken as another user, who goes again whatever the
// look finds.
class AsAnotherUser
{
public:
    AsAnotherUser()
    {
        if (m_wasRoot) {
            EXPECT_EQ(seteuid(Nobody), 0);
        }
    }
    ~AsAnotherUser()
    {
        if (m_wasRoot) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    Q_DISABLE_COPY_MOVE(AsAnotherUser)

private:
    static constexpr uid_t Nobody = 65534;
    const bool m_wasRoot = geteuid() == 0;
};

// Each refusal names what stops the start: for a data folder that is not there yet, the folder above it in which it
// cannot be made, one on the way that the user may not enter, or one on the way that is no folder.
TEST(Store, AStoreOrFolderThatCannotBeWrittenIsRefusedAtOnceWithTheReason)
{
    const QTemporaryDir folder;
    constexpr auto EveryoneMayDoAnything = QFile::Permissions(0x7777);
    constexpr QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    constexpr QFile::Permissions Passable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), EveryoneMayDoAnything));
    const QString store = PrepareStore(folder.path(), 3);
    ASSERT_TRUE(QFile::setPermissions(store, ReadOnly));
    const QString readOnly = folder.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly) && QFile::setPermissions(readOnly, ReadOnly | Passable));
    const QString others = folder.filePath("others"); // which only its owner, root, may write
    ASSERT_TRUE(QDir().mkpath(others) && QFile::setPermissions(others, ReadOnly | Passable | QFile::WriteOwner));
    const QString closed = folder.filePath("closed"); // which nobody may enter, not even its owner unless root
    ASSERT_TRUE(QDir().mkpath(closed + "/data") && QFile::setPermissions(closed, ReadOnly | QFile::WriteOwner));
    const QString file = folder.filePath("file");
    WriteWholeFile(file, "not a folder");
    const QString ring = folder.filePath("ring");
    ASSERT_EQ(symlink("ring", QFile::encodeName(ring).constData()), 0);

    const auto cannotWrite = [](const char* what, const QString& path, const QString& reason) {
        return Format("无法写入%s“%s”：%s。请让当前用户可以写入它，或改用其他数据目录。", what, path, reason);
    };
    const QString inReadOnly = "无法在文件夹“%s”中创建数据目录“%s”：该文件夹是只读的。请让当前用户可以写入那个文件夹，"
                               "或改用其他数据目录。";
    const struct {
        std::function<void()> start;
        QString said;
    } cases[] = {
        {[&] { PrepareStore(folder.path(), 3); }, cannotWrite("数据库", store, "该文件是只读的")},
        {[&] { const DataFolder held(readOnly); }, cannotWrite("数据目录", readOnly, "该文件夹是只读的")},
        {[&] { const DataFolder held(readOnly + "/new"); }, Format(inReadOnly, readOnly, readOnly + "/new")},
        {[&] { const DataFolder held(readOnly + "/new/newer"); },
         Format(inReadOnly, readOnly, readOnly + "/new/newer")},
        {[&] { const DataFolder held(others); }, cannotWrite("数据目录", others, "当前用户没有写入该文件夹的权限")},
        {[&] { const DataFolder held(closed + "/data/new"); },
         Format("无法打开数据目录“%s”：当前用户不能进入它所在的文件夹“%s”。请让当前用户可以进入那个文件夹，"
                "或改用其他数据目录。",
                closed + "/data/new", closed)},
        {[&] { const DataFolder held(file); },
         Format("无法打开数据目录“%s”：“%s”是普通文件，不是文件夹。请改用其他数据目录。", file, file)},
        {[&] { const DataFolder held(file + "/new"); },
         Format("无法打开数据目录“%s”：“%s”是普通文件，不是文件夹。请改用其他数据目录。", file + "/new", file)},
        // Whatever else keeps the system from finding it is no folder that is missing.
        {[&] { const DataFolder held(ring + "/data"); },
         Format("无法打开数据目录“%s”：链接层层相指，过多或成环。请让当前用户可以打开它，或改用其他数据目录。",
                ring + "/data")},
    };
    for (const auto& [start, said] : cases) {
        if (geteuid() != 0 && said.contains(others))
            continue; // the test's own user owns that folder
        QString failure;
        try {
            const AsAnotherUser user;
            start();
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
        EXPECT_EQ(failure, said);
    }
    EXPECT_FALSE(QFile::exists(readOnly + "/new"));
}

// A store that cannot be read, or that a crash left with a journal which this user cannot play back, is not damaged:
// the refusal names the file that stops it and gives the reason, and changes nothing. A journal whose first byte is
// zero has ended, and is no interrupted write.
TEST(Store, ThatTheUserCannotReadOrPlayBackIsRefusedWithTheReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can make a store that another user cannot read.";
    const QTemporaryDir folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString crashed = folder.filePath("crashed/books.sqlite");
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath("sound")) && QDir().mkpath(folder.filePath("crashed")));
        const QString sound = PrepareStore(folder.filePath("sound"), 20);
        Database database(sound);
        database.Run("PRAGMA cache_size = 10"); // so that the transaction is written to the store as it goes
        database.Run("BEGIN");
        database.Run("UPDATE kjsdsbgb SET bz = hex(randomblob(200))");
        for (const char* suffix : {"", "-journal"}) // as a crash would leave them
            ASSERT_TRUE(QFile::copy(sound + suffix, crashed + suffix));
        database.Run("ROLLBACK");
    }
    // A journal that its transaction ended, as a connection in persistent journal mode leaves it: its first byte is
    // zero, and the rest as it was written.
    const QString ended = folder.filePath("ended/books.sqlite");
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath("ended")));
        ASSERT_EQ(PrepareStore(folder.filePath("ended"), 3), ended);
        Database database(ended);
        database.Run("PRAGMA journal_mode = PERSIST");
        database.Run("UPDATE agents SET name = name || '·'");
    }
    ASSERT_EQ(ReadWholeFile(ended + "-journal", 1 << 26).front(), '\0');
    const QString denied = "当前用户没有权限";
    const auto playBack = [&](const QString& path, const QString& problems) {
        return Format("数据库“%s”有一次写入被中断，须按其回滚日志撤销后才能使用，但%s。文件未作改动，"
                      "请让当前用户可以读写数据库和它的回滚日志，或改用其他数据目录。",
                      path, problems);
    };
    const struct {
        QString from;
        bool withJournal;
        mode_t store;
        mode_t journal;
        std::function<QString(const QString& store, const QString& journal)> failure;
        char journalStart = 0; // what the journal's first byte becomes; 0 leaves it
    } cases[] = {
        {crashed, false, 0600, 0,
         [&](const QString& store, const QString&) {
             return Format("无法读取数据库“%s”：%s。请让当前用户可以读取它，或改用其他数据目录。", store, denied);
         }},
        {crashed, true, 0644, 0644,
         [&](const QString& store, const QString& journal) {
             return playBack(
                 store, Format("无法写入数据库“%s”：%s；无法写入回滚日志“%s”：%s", store, denied, journal, denied));
         }},
        {crashed, true, 0644, 0666,
         [&](const QString& store, const QString&) {
             return playBack(store, Format("无法写入数据库“%s”：%s", store, denied));
         }},
        {crashed, true, 0666, 0600,
         [&](const QString& store, const QString& journal) {
             return playBack(store, Format("无法读取回滚日志“%s”：%s", journal, denied));
         }},
        // An ended journal is no interrupted write: the start goes on, and only then finds that it cannot write it.
        {ended, true, 0666, 0644,
         [&](const QString&, const QString& journal) {
             return Format("无法写入回滚日志“%s”：%s。请让当前用户可以写入它，或改用其他数据目录。", journal, denied);
         }},
        {ended, true, 0666, 0644,
         [&](const QString& store, const QString& journal) {
             return playBack(store, Format("无法写入回滚日志“%s”：%s", journal, denied));
         },
         '\xd9'},
    };
    int number = 0;
    for (const auto& [from, withJournal, storeMode, journalMode, failure, journalStart] : cases) {
        const QString data = folder.filePath(QString::number(++number));
        SCOPED_TRACE(number);
        const QString store = data + "/books.sqlite";
        const QString journal = store + "-journal";
        ASSERT_TRUE(QDir().mkpath(data) && QFile::copy(from, store));
        ASSERT_EQ(chmod(QFile::encodeName(data).constData(), 0777), 0);
        ASSERT_EQ(chmod(QFile::encodeName(store).constData(), storeMode), 0);
        if (withJournal) {
            ASSERT_TRUE(QFile::copy(from + "-journal", journal));
            if (journalStart != 0) {
                QFile file(journal);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write(&journalStart, 1) == 1);
            }
            ASSERT_EQ(chmod(QFile::encodeName(journal).constData(), journalMode), 0);
        }
        const QByteArray storeBefore = ReadWholeFile(store, 1 << 26);
        const QByteArray journalBefore = withJournal ? ReadWholeFile(journal, 1 << 26) : "none";
        const MadeFiles made(data);
        QString said;
        try {
            const AsAnotherUser user;
            PrepareStore(data, 3);
        } catch (const Exception&) {
            said = CurrentExceptionMessage();
        }
        EXPECT_EQ(said, failure(store, journal));
        EXPECT_EQ(ReadWholeFile(store, 1 << 26), storeBefore);
        EXPECT_EQ(QFile::exists(journal) ? ReadWholeFile(journal, 1 << 26) : "none", journalBefore);
        EXPECT_EQ(made.Names(), QStringList());
    }
}

// A start that the user may not make, or that a file of the wrong kind or a link that leads nowhere stops, says which
// file stops it, the reason and what to do, and says so before it changes anything in the folder or beside the end of
// the store's link: it switches no store to its journal mode and plays back no journal, writes no settings, makes or
// appends to no log, makes no index beside a log, and waits for no reader of a fifo.
TEST(Store, AStartThatTheUserMayNotMakeIsRefusedBeforeItChangesAnyFileOfTheFolder)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can make files that another user may not read or write.";
    const QTemporaryDir folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // A folder as a start leaves it, with its store in rollback mode, as another program may leave it; and the same
    // store as a crash within a transaction leaves it, and as it is restored with its log but without the log's index.
    const QString seed = folder.filePath("seed");
    ASSERT_EQ(StartOn(seed), "");
    const QString store = seed + "/books.sqlite";
    Database(store).Run("PRAGMA journal_mode = DELETE");
    ASSERT_TRUE(QFile::exists(seed + "/velmora.log") && QFile::exists(seed + "/settings.ini"));
    const QString crashed = folder.filePath("crashed");
    const QString restored = folder.filePath("restored");
    ASSERT_TRUE(QDir().mkpath(crashed) && QDir().mkpath(restored));
    {
        Database database(store);
        database.Run("PRAGMA cache_size = 10"); // so that the transaction is written to the store as it goes
        database.Run("BEGIN");
        database.Run("UPDATE kjsdsbgb SET bz = hex(randomblob(200))");
        for (const char* suffix : {"", "-journal"})
            ASSERT_TRUE(QFile::copy(store + suffix, crashed + "/books.sqlite" + suffix));
        database.Run("ROLLBACK");
    }
    {
        Database database(store);
        database.Run("PRAGMA journal_mode = WAL");
        database.Run("PRAGMA wal_autocheckpoint = 0");
        database.Run("UPDATE agents SET name = name || '·'");
        for (const char* suffix : {"", "-wal"})
            ASSERT_TRUE(QFile::copy(store + suffix, restored + "/books.sqlite" + suffix));
    }
    Database(store).Run("PRAGMA journal_mode = DELETE");

    const QString denied = "当前用户没有权限";
    const auto refusal = [](const char* verb, const char* what, const QString& path, const QString& reason) {
        return Format("无法%s%s“%s”：%s。请让当前用户可以%s它，或改用其他数据目录。", verb, what, path, reason, verb);
    };
    const auto notAFile = [](const char* verb, const char* what, const QString& path, const char* kind) {
        return Format("无法%s%s“%s”：它是%s，不是普通文件。请移走它，或改用其他数据目录。", verb, what, path, kind);
    };
    const auto toNowhere = [](const char* verb, const char* what, const QString& path, const QString& target) {
        return Format("无法%s%s“%s”：它是链接，所指的“%s”不存在。请让那个位置可用（例如接上它所在的磁盘），"
                      "或改用其他数据目录。",
                      verb, what, path, target);
    };
    const auto path = [](const QString& folder, const char* name) { return QFile::encodeName(folder + '/' + name); };
    // What lies at the name gives way to something else.
    const auto replace = [&](const char* name, const std::function<int(const QByteArray& path)>& make) {
        return [=](const QString& data, const QString&) {
            ASSERT_EQ(unlink(path(data, name).constData()), 0);
            ASSERT_EQ(make(path(data, name)), 0);
        };
    };
    const auto linkTo = [](const QString& target) {
        return [=](const QByteArray& path) { return symlink(QFile::encodeName(target).constData(), path.constData()); };
    };
    // The store with the files beside it moves elsewhere, and a link to it takes its place.
    const auto storeElsewhere = [&](mode_t wal, mode_t elsewhereMode, bool relative = false) {
        return [=](const QString& data, const QString& elsewhere) {
            for (const char* suffix : {"", "-wal"}) {
                if (QFile::exists(data + "/books.sqlite" + suffix)) {
                    ASSERT_TRUE(QFile::rename(data + "/books.sqlite" + suffix, elsewhere + "/books.sqlite" + suffix));
                }
            }
            if (wal != 0) {
                ASSERT_EQ(chmod(path(elsewhere, "books.sqlite-wal").constData(), wal), 0);
            }
            const QByteArray target = relative
                                          ? "../" + QFile::encodeName(QFileInfo(elsewhere).fileName()) + "/books.sqlite"
                                          : path(elsewhere, "books.sqlite");
            ASSERT_EQ(symlink(target.constData(), path(data, "books.sqlite").constData()), 0);
            ASSERT_EQ(chmod(QFile::encodeName(elsewhere).constData(), elsewhereMode), 0);
        };
    };
    // The refusal of a file beside the store that is a link.
    const auto isALink = [&](const char* what, const char* suffix) {
        return [=](const QString& data, const QString&) {
            return notAFile("读取", what, data + "/books.sqlite" + suffix, "链接");
        };
    };
    using Arrange = std::function<void(const QString& data, const QString& elsewhere)>;
    // The file beside the store gives way to a link.
    const auto linkBeside = [&](const char* suffix, const QString& target) -> Arrange {
        return [=](const QString& data, const QString&) {
            const QByteArray beside = path(data, "books.sqlite") + suffix;
            ASSERT_TRUE(unlink(beside.constData()) == 0 || errno == ENOENT);
            ASSERT_EQ(symlink(QFile::encodeName(target).constData(), beside.constData()), 0);
        };
    };
    // As the host leaves its store, which has then no log beside it.
    const auto inWalMode = [](const Arrange& then) -> Arrange {
        return [=](const QString& data, const QString& elsewhere) {
            Database(data + "/books.sqlite").Run("PRAGMA journal_mode = WAL");
            ASSERT_FALSE(QFile::exists(data + "/books.sqlite-wal"));
            then(data, elsewhere);
        };
    };
    const struct {
        QString store;                                 // the folder whose store is taken
        std::vector<std::pair<QString, mode_t>> modes; // the folder's is ".", and the others' are 0777 and 0666
        std::function<QString(const QString& data, const QString& elsewhere)> said; // empty when the host starts
        Arrange arrange = {};
        bool asOwner =
            false; // the files' owner, root, who may read and write them all, starts in place of another user
    } cases[] = {
        {seed,
         {{"settings.ini", 0600}},
         [&](const QString& data, const QString&) {
             return refusal("读取", "设置文件", data + "/settings.ini", denied);
         }},
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return notAFile("读取", "设置文件", data + "/settings.ini", "命名管道");
         },
         replace("settings.ini", [](const QByteArray& path) { return mkfifo(path.constData(), 0666); }),
         true},
        {seed,
         {{"velmora.log", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "日志文件", data + "/velmora.log", denied);
         }},
        {crashed,
         {{"velmora.log", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "日志文件", data + "/velmora.log", denied);
         }},
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return notAFile("写入", "日志文件", data + "/velmora.log", "文件夹");
         },
         replace("velmora.log", [](const QByteArray& path) { return mkdir(path.constData(), 0777); }),
         true},
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return notAFile("写入", "日志文件", data + "/velmora.log", "命名管道");
         },
         replace("velmora.log", [](const QByteArray& path) { return mkfifo(path.constData(), 0666); }),
         true},
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return toNowhere("写入", "日志文件", data + "/velmora.log", folder.filePath("unmounted/velmora.log"));
         },
         replace("velmora.log", linkTo(folder.filePath("unmounted/velmora.log"))),
         true},
        {crashed,
         {{"books.sqlite-shm", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "共享内存文件", data + "/books.sqlite-shm", denied);
         }},
        {seed,
         {{"books.sqlite", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "数据库", data + "/books.sqlite", "当前用户没有写入该文件的权限");
         }},
        {restored,
         {{"books.sqlite", 0644}, {"books.sqlite-wal", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "数据库", data + "/books.sqlite", "当前用户没有写入该文件的权限");
         }},
        {restored,
         {{"books.sqlite-wal", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "预写日志", data + "/books.sqlite-wal", denied);
         }},
        // SQLite keeps the files beside a store that is a link at the link's end, and makes them in that folder.
        {restored,
         {},
         [&](const QString&, const QString& elsewhere) {
             return refusal("写入", "预写日志", elsewhere + "/books.sqlite-wal", denied);
         },
         storeElsewhere(0644, 0777)},
        {seed,
         {},
         [&](const QString&, const QString& elsewhere) {
             return refusal("写入", "数据库所在的文件夹", elsewhere, "当前用户没有写入该文件夹的权限");
         },
         storeElsewhere(0, 0755)},
        // And a store on a disk that is not there is not one to be made anew.
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return toNowhere("打开", "数据库", data + "/books.sqlite", folder.filePath("unmounted/books.sqlite"));
         },
         replace("books.sqlite", linkTo(folder.filePath("unmounted/books.sqlite"))),
         true},
        // SQLite would follow a link beside the store, and keep or make the file at its end, apart from the store.
        {seed,
         {},
         isALink("共享内存文件", "-shm"),
         inWalMode(linkBeside("-shm", folder.filePath("unmounted/books.sqlite-shm"))),
         true},
        {seed,
         {},
         isALink("预写日志", "-wal"),
         inWalMode([&](const QString& data, const QString& elsewhere) {
             WriteWholeFile(elsewhere + "/books.sqlite-wal", {});
             linkBeside("-wal", elsewhere + "/books.sqlite-wal")(data, elsewhere);
         }),
         true},
        {restored,
         {},
         isALink("预写日志", "-wal"),
         linkBeside("-wal", folder.filePath("unmounted/books.sqlite-wal")),
         true},
        {crashed,
         {},
         isALink("回滚日志", "-journal"),
         [&](const QString& data, const QString& elsewhere) {
             ASSERT_TRUE(QFile::rename(data + "/books.sqlite-journal", elsewhere + "/books.sqlite-journal"));
             linkBeside("-journal", elsewhere + "/books.sqlite-journal")(data, elsewhere);
         },
         true},
        {seed,
         {},
         isALink("回滚日志", "-journal"),
         linkBeside("-journal", folder.filePath("unmounted/books.sqlite-journal")),
         true},
        // One that lies where a store is to be made, and that cannot be used, is refused before the store is made.
        {crashed,
         {{"books.sqlite-shm", 0644}},
         [&](const QString& data, const QString&) {
             return refusal("写入", "共享内存文件", data + "/books.sqlite-shm", denied);
         },
         [&](const QString& data, const QString&) {
             for (const char* name : {"books.sqlite", "books.sqlite-journal"})
                 ASSERT_EQ(unlink(path(data, name).constData()), 0);
         }},
        // The look at a store reads its journal, and would wait for a writer of a fifo.
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return notAFile("读取", "回滚日志", data + "/books.sqlite-journal", "命名管道");
         },
         [&](const QString& data, const QString&) {
             ASSERT_EQ(mkfifo(path(data, "books.sqlite-journal").constData(), 0666), 0);
         },
         true},
        {seed,
         {},
         [&](const QString&, const QString& elsewhere) {
             return notAFile("读取", "预写日志", elsewhere + "/books.sqlite-wal", "链接");
         },
         [&](const QString& data, const QString& elsewhere) {
             storeElsewhere(0, 0777)(data, elsewhere);
             ASSERT_EQ(symlink(path(folder.path(), "unmounted/books.sqlite-wal").constData(),
                               path(elsewhere, "books.sqlite-wal").constData()),
                       0);
         },
         true},
        // A store that is no plain file, one whose link the user may not follow, or links that lead round in a ring.
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return notAFile("打开", "数据库", data + "/books.sqlite", "命名管道");
         },
         replace("books.sqlite", [](const QByteArray& path) { return mkfifo(path.constData(), 0666); }),
         true},
        {seed,
         {},
         [&](const QString& data, const QString&) { return refusal("打开", "数据库", data + "/books.sqlite", denied); },
         storeElsewhere(0, 0700)},
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return refusal("打开", "数据库", data + "/books.sqlite", "链接层层相指，过多或成环");
         },
         replace("books.sqlite", linkTo("books.sqlite")),
         true},
        {seed,
         {},
         [&](const QString& data, const QString&) {
             return notAFile("读取", "设置文件", data + "/settings.ini", "套接字");
         },
         [&](const QString& data, const QString&) {
             ASSERT_EQ(unlink(path(data, "settings.ini").constData()), 0);
             sockaddr_un address = {};
             address.sun_family = AF_UNIX;
             qstrncpy(address.sun_path, path(data, "settings.ini").constData(), sizeof address.sun_path);
             const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             close(listener);
         },
         true},
        {seed,
         {{".", 0700}},
         [&](const QString& data, const QString&) { return refusal("打开", "数据目录", data, denied); }},
        {restored, {}, [](const QString&, const QString&) { return QString(); }},
        {restored, {}, [](const QString&, const QString&) { return QString(); }, storeElsewhere(0, 0777)},
        {restored, {}, [](const QString&, const QString&) { return QString(); }, storeElsewhere(0, 0777, true)},
    };
    int number = 0;
    for (const auto& [from, modes, said, arrange, asOwner] : cases) {
        const QString data = folder.filePath(QString::number(++number));
        const QString elsewhere = data + "-elsewhere";
        SCOPED_TRACE(number);
        ASSERT_TRUE(QDir().mkpath(data) && QDir().mkpath(elsewhere));
        for (const QString& name : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + '/' + name, data + '/' + name));
        for (const char* name : {"settings.ini", "velmora.log"}) {
            if (!QFile::exists(data + '/' + name)) {
                ASSERT_TRUE(QFile::copy(seed + '/' + name, data + '/' + name));
            }
        }
        if (from == crashed)
            WriteWholeFile(data + "/books.sqlite-shm", QByteArray(32768, 0));
        for (const QString& name : QDir(data).entryList(QDir::Files))
            ASSERT_EQ(chmod(QFile::encodeName(data + '/' + name).constData(), 0666), 0);
        for (const QString& place : {data, elsewhere})
            ASSERT_EQ(chmod(QFile::encodeName(place).constData(), 0777), 0);
        for (const auto& [name, mode] : modes)
            ASSERT_EQ(chmod(QFile::encodeName(data + '/' + name).constData(), mode), 0);
        if (arrange)
            arrange(data, elsewhere);
        const QStringList before = FolderContents(data) + FolderContents(elsewhere);

        const MadeFiles made(data);
        QString failure;
        if (asOwner) {
            failure = StartOn(data);
        } else {
            const AsAnotherUser user;
            failure = StartOn(data);
        }
        EXPECT_EQ(failure, said(data, elsewhere));
        if (failure.isEmpty()) { // with what the log held
            Database database(data + "/books.sqlite");
            EXPECT_TRUE(database.Value("SELECT name FROM agents ORDER BY id").toString().endsWith("·"));
        } else { // not even for a moment
            EXPECT_EQ(FolderContents(data) + FolderContents(elsewhere), before);
            EXPECT_EQ(made.Names(), QStringList());
        }
    }
}

// A store is made anew only where nothing beside its place holds something of an earlier store, which SQLite would
// take into the new one: a log with a sound frame, or a journal that it would play back. Such a file, and one that is
// no plain file, refuses the start before anything is made. What holds nothing, such as an empty log, a log whose
// first frame is torn or not its own, a journal whose first byte is zero, or an index without a log, SQLite makes anew.
TEST(Store, ANewStoreIsMadeOnlyWhereNothingBesideItHoldsSomethingOfAnEarlierOne)
{
    const QTemporaryDir folder;
    // What a store of 20 enterprises leaves when the program that has it open is killed: in WAL mode, commits that are
    // only in its log and that log's index; in rollback mode, the journal of a write that it had begun.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("earlier")));
    const QString earlier = PrepareStore(folder.filePath("earlier"), 20);
    QByteArray storeOfLog, log, index, journal;
    {
        Database database(earlier);
        database.Run("PRAGMA journal_mode = WAL");
        database.Run("PRAGMA wal_autocheckpoint = 0");
        storeOfLog = ReadWholeFile(earlier, 1 << 26);
        database.Run("UPDATE agents SET name = name || '·'");
        database.Run("UPDATE kjsdsbgb SET bz = 'earlier'");
        log = ReadWholeFile(earlier + "-wal", 1 << 26);
        index = ReadWholeFile(earlier + "-shm", 1 << 26);
    }
    {
        Database database(earlier);
        database.Run("PRAGMA journal_mode = DELETE");
        database.Run("PRAGMA cache_size = 10"); // so that the transaction is written to the store as it goes
        database.Run("BEGIN");
        database.Run("UPDATE kjsdsbgb SET bz = hex(randomblob(200))");
        journal = ReadWholeFile(earlier + "-journal", 1 << 26);
        database.Run("ROLLBACK");
    }
    const int frame = 24 + Database(earlier).Value("PRAGMA page_size").toInt();
    ASSERT_GT(log.size(), 32 + 24 + 131072); // so that it has frames of the largest page size that is none
    const auto changed = [](QByteArray bytes, int at) {
        bytes[at] = char(bytes[at] ^ 0x10);
        return bytes;
    };
    // The log with this magic number, and its checksums written anew from its file format in the byte order that the
    // number names, for its header and each whole frame of the page size that its header gives: as a machine of that
    // order writes it.
    const auto sealed = [](QByteArray bytes, quint32 magic = 0x377f0682) {
        const bool bigEndian = (magic & 1) != 0;
        const qsizetype frame = 24 + qFromBigEndian<quint32>(bytes.constData() + 8);
        quint32 sum[2] = {0, 0};
        const auto add = [&](qsizetype from, qsizetype size) {
            for (qsizetype at = from; at < from + size; at += 8) {
                const auto* word = reinterpret_cast<const uchar*>(bytes.constData() + at);
                sum[0] += (bigEndian ? qFromBigEndian<quint32>(word) : qFromLittleEndian<quint32>(word)) + sum[1];
                sum[1] +=
                    (bigEndian ? qFromBigEndian<quint32>(word + 4) : qFromLittleEndian<quint32>(word + 4)) + sum[0];
            }
        };
        const auto put = [&](qsizetype at) {
            qToBigEndian(sum[0], bytes.data() + at);
            qToBigEndian(sum[1], bytes.data() + at + 4);
        };
        qToBigEndian(magic, bytes.data());
        add(0, 24);
        put(24);
        for (qsizetype at = 32; at + frame <= bytes.size(); at += frame) {
            add(at, 8);
            add(at + 24, frame - 24);
            put(at + 16);
        }
        return bytes;
    };
    ASSERT_EQ(sealed(log), log);
    const auto withPageSize = [&](quint32 size) {
        QByteArray bytes = log;
        qToBigEndian(size, bytes.data() + 8);
        return sealed(bytes);
    };
    // Real logs of the smallest and the largest page size.
    const auto logOfPageSize = [](int size) {
        const QTemporaryDir other;
        Database database(other.filePath("other.sqlite"));
        database.Run(Format("PRAGMA page_size = %d", size));
        database.Run("PRAGMA journal_mode = WAL");
        database.Run("PRAGMA wal_autocheckpoint = 0");
        database.Run("CREATE TABLE t (x)");
        database.Run("INSERT INTO t VALUES (1)");
        return ReadWholeFile(other.filePath("other.sqlite-wal"), 1 << 26);
    };
    // A log whose salt in its header and in its first frame are alike changed, so that only the second word of the
    // header's checksum does not match.
    const QByteArray saltChanged = changed(changed(log, 20), 32 + 12);
    // SQLite opens no store beside a log of another format version once the log is longer than its header.
    const auto withVersion = [&](quint32 version) {
        QByteArray bytes = log;
        qToBigEndian(version, bytes.data() + 4);
        return sealed(bytes);
    };
    // A first frame whose page ends in zeros, which a torn one cannot be told from by its checksum alone.
    const QByteArray zerosAtTheEnd = sealed(QByteArray(log).replace(32 + frame - 100, 100, QByteArray(100, '\0')));
    const QByteArray otherOrder = sealed(log, 0x377f0683);
    // SQLite plays a log of either order into the store that it belongs to.
    for (const QByteArray& played : {log, otherOrder}) {
        const QTemporaryDir again;
        WriteWholeFile(again.filePath("books.sqlite"), storeOfLog);
        WriteWholeFile(again.filePath("books.sqlite-wal"), played);
        Database database(again.filePath("books.sqlite"));
        EXPECT_EQ(database.Value("SELECT count(*) FROM agents WHERE name LIKE '%·'").toInt(), 20);
    }

    using Make = std::function<void(const QString& store)>;
    const auto file = [](const char* suffix, const QByteArray& content) -> Make {
        return [=](const QString& store) { WriteWholeFile(store + suffix, content); };
    };
    const auto leftBy = [](const char* what, const char* suffix) {
        return [=](const QString& store) {
            return Format("无法创建数据库“%s”：它旁边的%s“%s”是之前的数据库留下的，还存有那个数据库的内容。"
                          "文件未作改动，请把那个数据库放回原处，或移走这个文件，或改用其他数据目录。"
                          "要放回那个数据库的备份或副本，须先移走这个文件。",
                          store, what, store + suffix);
        };
    };
    const auto notAFile = [](const char* what, const char* suffix, const char* kind) {
        return [=](const QString& store) {
            return Format("无法读取%s“%s”：它是%s，不是普通文件。请移走它，或改用其他数据目录。", what, store + suffix,
                          kind);
        };
    };
    const auto goesOn = [](const QString&) { return QString(); };
    const struct {
        std::vector<Make> beside;
        std::function<QString(const QString& store)> said; // empty when the host starts
    } cases[] = {
        {{file("-wal", log), file("-shm", index)}, leftBy("预写日志", "-wal")},
        {{file("-wal", log)}, leftBy("预写日志", "-wal")},
        {{file("-wal", log.left(32 + frame))}, leftBy("预写日志", "-wal")},
        {{file("-wal", log.left(32 + frame - 1))}, goesOn}, // its first frame torn
        {{file("-wal", zerosAtTheEnd)}, leftBy("预写日志", "-wal")},
        {{file("-wal", zerosAtTheEnd.left(32 + frame - 100))}, goesOn},
        {{file("-wal", log.left(32))}, goesOn}, // a header alone
        {{file("-wal", otherOrder)}, leftBy("预写日志", "-wal")},
        {{file("-wal", withVersion(3007001))}, leftBy("预写日志", "-wal")},
        {{file("-wal", withVersion(3006999))}, leftBy("预写日志", "-wal")},
        {{file("-wal", withVersion(3007001).left(33))}, leftBy("预写日志", "-wal")},
        {{file("-wal", withVersion(3006999).left(32))}, goesOn},
        {{file("-wal", sealed(log, 0x377f0680))}, goesOn}, // no log's magic number
        {{file("-wal", withPageSize(256))}, goesOn},       // no page size of a store
        {{file("-wal", withPageSize(1000))}, goesOn},
        {{file("-wal", withPageSize(131072))}, goesOn},
        {{file("-wal", changed(log, 12))}, goesOn}, // a header that its checksum does not match
        {{file("-wal", saltChanged)}, goesOn},
        {{file("-wal", logOfPageSize(512))}, leftBy("预写日志", "-wal")},
        {{file("-wal", logOfPageSize(65536))}, leftBy("预写日志", "-wal")},
        {{file("-wal", changed(log, 32 + 8))}, goesOn},        // a first frame of another log
        {{file("-wal", changed(log, 32 + 24 + 100))}, goesOn}, // one that its checksum does not match
        {{file("-wal", {}), file("-shm", index)}, goesOn},
        {{file("-shm", index)}, goesOn},
        {{file("-journal", journal)}, leftBy("回滚日志", "-journal")},
        {{file("-journal", journal.left(1))}, leftBy("回滚日志", "-journal")},
        {{file("-journal", QByteArray(journal).replace(0, 1, QByteArray(1, '\0')))}, goesOn}, // one that has ended
        {{file("-journal", QByteArray(journal).replace(0, 1, QByteArray(1, '\1')))}, leftBy("回滚日志", "-journal")},
        {{file("-journal", {})}, goesOn},
        {{[](const QString& store) { ASSERT_EQ(mkfifo(QFile::encodeName(store + "-journal").constData(), 0666), 0); }},
         notAFile("回滚日志", "-journal", "命名管道")},
        {{[](const QString& store) { ASSERT_TRUE(QDir().mkpath(store + "-wal")); }},
         notAFile("预写日志", "-wal", "文件夹")},
        {{[&](const QString& store) {
             ASSERT_EQ(symlink(QFile::encodeName(folder.filePath("unmounted/books.sqlite-wal")).constData(),
                               QFile::encodeName(store + "-wal").constData()),
                       0);
         }},
         notAFile("预写日志", "-wal", "链接")},
    };
    int number = 0;
    for (const auto& [beside, said] : cases) {
        const QString data = folder.filePath(QString::number(++number));
        SCOPED_TRACE(number);
        const QString store = data + "/books.sqlite";
        ASSERT_TRUE(QDir().mkpath(data));
        for (const Make& make : beside)
            make(store);
        const QStringList before = FolderContents(data);

        const QString failure = StartOn(data);
        EXPECT_EQ(failure, said(store));
        if (!failure.isEmpty()) {
            EXPECT_EQ(FolderContents(data), before);
            continue;
        }
        Database database(store);
        EXPECT_EQ(database.Value("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(database.Value("SELECT count(*) FROM agents").toInt(), 3);
        EXPECT_EQ(database.Value("SELECT count(*) FROM agents WHERE name LIKE '%·'").toInt(), 0);
    }
}

// A store of 100 enterprises, as a copy of it was made while nothing was in its log, and as a host that was killed left
// it after some more work, a checkpoint such as the host makes after every thousand pages, and the wages of enterprises
// 60 to 90 copied into the working month, which are only in its log; with the count of declarations in each.
struct KilledHost {
    QByteArray copy, store, log, index;
    int declarationsInCopy = 0, declarations = 0;
};

void CopyWages(Books& books, int firstAgent, int lastAgent)
{
    for (int agent = firstAgent; agent <= lastAgent; ++agent)
        books.CopyWages({agent, WorkingMonth});
}

KilledHost KilledAfter(const std::function<void(Books& books)>& work)
{
    const QTemporaryDir folder;
    const QString store = PrepareStore(folder.path(), 100);
    KilledHost killed;
    EXPECT_EQ(StartOn(folder.path(),
                      [&](Host& host) {
                          const auto declarations = [&] {
                              return host.database.Value("SELECT count(*) FROM declarations").toInt();
                          };
                          host.database.Run("PRAGMA wal_checkpoint(TRUNCATE)");
                          killed.copy = ReadWholeFile(store, 1 << 26);
                          killed.declarationsInCopy = declarations();
                          work(host.books);
                          host.database.Run("PRAGMA wal_checkpoint(TRUNCATE)");
                          host.database.Run("PRAGMA wal_autocheckpoint = 0");
                          CopyWages(host.books, 60, 90);
                          killed.declarations = declarations();
                          killed.store = ReadWholeFile(store, 1 << 26);
                          killed.log = ReadWholeFile(store + "-wal", 1 << 26);
                          killed.index = ReadWholeFile(store + "-shm", 1 << 26);
                      }),
              "");
    return killed;
}

// What SQLite's checks find in the store with the files beside it, as a copy of them in a folder of its own shows it.
QString ChecksOf(const std::map<QString, QByteArray>& files)
{
    const QTemporaryDir folder;
    for (const auto& [name, content] : files)
        WriteWholeFile(folder.filePath(name), content);
    Database database(folder.filePath("books.sqlite"), Database::Access::ReadOnly);
    QString quick;
    try {
        quick = database.Value("PRAGMA quick_check").toString();
    } catch (const Database::Damaged&) {
        quick = "damaged";
    }
    return "quick " + quick + ", whole " + database.Value("PRAGMA integrity_check").toString();
}

// SQLite cannot tell which store a log belongs to, and plays any into the store beside it: the log of a host that was
// killed into an older copy of its store gives pages of two states, which a quick check may find sound. So beside a
// log with frames the store is checked whole with it, and one that fails is refused, naming the log; its own log after
// a kill, the usual case, is played in. A log of another format version is refused by its name, and so are a log and a
// journal that hold something beside a store of no bytes, which SQLite would remove. A refusal leaves the store and
// what lies beside it as they were, but for the log's index, which SQLite makes anew.
TEST(Store, AStoreIsUsedWithTheLogBesideItOnlyWhereTheTwoAreSoundTogether)
{
    const KilledHost fewBefore = KilledAfter([](Books& books) { CopyWages(books, 13, 14); });
    const KilledHost manyBefore = KilledAfter([](Books& books) { CopyWages(books, 13, 50); });
    ASSERT_EQ(ChecksOf({{"books.sqlite", fewBefore.copy}, {"books.sqlite-wal", fewBefore.log}}),
              "quick ok, whole wrong # of entries in index sqlite_autoindex_declarations_1");
    ASSERT_EQ(ChecksOf({{"books.sqlite", manyBefore.copy}, {"books.sqlite-wal", manyBefore.log}}),
              "quick damaged, whole row 1674 missing from index kjsdsbgb_by_declaration");
    ASSERT_EQ(ChecksOf({{"books.sqlite", fewBefore.store}, {"books.sqlite-wal", fewBefore.log}}), "quick ok, whole ok");
    ASSERT_NE(fewBefore.declarations, fewBefore.declarationsInCopy);
    // The log with this format version, and its checksums written anew as SQLite writes them in its byte order.
    const auto withVersion = [&](quint32 version) {
        QByteArray log = fewBefore.log;
        qToBigEndian(version, log.data() + 4);
        const quint32 pageSize = qFromBigEndian<quint32>(log.constData() + 8);
        quint32 sum[2] = {0, 0};
        const auto add = [&](qsizetype from, qsizetype size) {
            for (qsizetype at = from; at < from + size; at += 8) {
                sum[0] += qFromLittleEndian<quint32>(log.constData() + at) + sum[1];
                sum[1] += qFromLittleEndian<quint32>(log.constData() + at + 4) + sum[0];
            }
        };
        const auto put = [&](qsizetype at) {
            qToBigEndian(sum[0], log.data() + at);
            qToBigEndian(sum[1], log.data() + at + 4);
        };
        add(0, 24);
        put(24);
        for (qsizetype at = 32; at + 24 + pageSize <= log.size(); at += 24 + pageSize) {
            add(at, 8);
            add(at + 24, pageSize);
            put(at + 16);
        }
        return log;
    };
    ASSERT_EQ(withVersion(3007000), fewBefore.log);

    const auto withLog = [](const QString& store, const QString& reason) {
        return Format("%s这个日志可能属于该数据库的另一个副本，而不带它的数据库本身可能完好。文件未作改动，"
                      "请把“%s”和“%s”移到别处，不带它们启动数据库；或放回这个日志所属的那个数据库；"
                      "或改用其他数据目录。",
                      reason, store + "-wal", store + "-shm");
    };
    const auto mixed = [&](const QString& store) {
        return withLog(store,
                       Format("数据库“%s”连同它旁边的预写日志“%s”读来已损坏或不属于本程序。", store, store + "-wal"));
    };
    const auto otherVersion = [&](const QString& store) {
        return withLog(store,
                       Format("数据库“%s”旁边的预写日志“%s”是另一种格式的，本程序不能读取。", store, store + "-wal"));
    };
    const auto emptyBeside = [](const char* what, const char* suffix) {
        return [=](const QString& store) {
            return Format("无法读取数据库“%s”：它是空文件，而它旁边的%s“%s”存有内容。文件未作改动，"
                          "请把这个%s移到别处，再从备份恢复数据库，或改用其他数据目录。",
                          store, what, store + suffix, what);
        };
    };
    const auto damaged = [](const QString& store) {
        return Format("数据库“%s”已损坏或不属于本程序。文件未作改动，请恢复它或改用其他数据目录。", store);
    };
    // The journal of a write that a host in rollback mode had begun when it was killed.
    QByteArray journal;
    {
        const QTemporaryDir folder;
        Database database(PrepareStore(folder.path(), 3));
        database.Run("PRAGMA cache_size = 10"); // so that the transaction is written to the store as it goes
        database.Run("BEGIN");
        database.Run("UPDATE kjsdsbgb SET bz = hex(randomblob(200))");
        journal = ReadWholeFile(folder.filePath("books.sqlite-journal"), 1 << 26);
        database.Run("ROLLBACK");
    }
    ASSERT_NE(journal.front(), '\0');
    const struct {
        std::map<QString, QByteArray> files;
        std::function<QString(const QString& store)> said; // empty when the host starts
        int declarations = 0;                              // that the store then holds
    } cases[] = {
        {{{"books.sqlite", fewBefore.copy}, {"books.sqlite-wal", fewBefore.log}, {"books.sqlite-shm", fewBefore.index}},
         mixed},
        {{{"books.sqlite", fewBefore.copy}, {"books.sqlite-wal", fewBefore.log}}, mixed},
        {{{"books.sqlite", manyBefore.copy},
          {"books.sqlite-wal", manyBefore.log},
          {"books.sqlite-shm", manyBefore.index}},
         mixed},
        {{{"books.sqlite", fewBefore.store},
          {"books.sqlite-wal", fewBefore.log},
          {"books.sqlite-shm", fewBefore.index}},
         {},
         fewBefore.declarations},
        {{{"books.sqlite", fewBefore.store}, {"books.sqlite-wal", fewBefore.log}}, {}, fewBefore.declarations},
        {{{"books.sqlite", fewBefore.store}, {"books.sqlite-wal", withVersion(3007001)}}, otherVersion},
        {{{"books.sqlite", fewBefore.store}, {"books.sqlite-wal", withVersion(3006999).left(33)}}, otherVersion},
        // A header alone, which SQLite does not read.
        {{{"books.sqlite", fewBefore.copy}, {"books.sqlite-wal", withVersion(3006999).left(32)}},
         {},
         fewBefore.declarationsInCopy},
        {{{"books.sqlite", {}}, {"books.sqlite-wal", fewBefore.log}}, emptyBeside("预写日志", "-wal")},
        // SQLite takes a file of one byte for an empty one.
        {{{"books.sqlite", fewBefore.copy.left(1)}, {"books.sqlite-wal", fewBefore.log}},
         emptyBeside("预写日志", "-wal")},
        {{{"books.sqlite", fewBefore.copy.left(2)}, {"books.sqlite-wal", fewBefore.log}}, mixed},
        {{{"books.sqlite", {}}, {"books.sqlite-wal", fewBefore.log.left(1)}}, emptyBeside("预写日志", "-wal")},
        {{{"books.sqlite", {}}, {"books.sqlite-journal", journal}}, emptyBeside("回滚日志", "-journal")},
        {{{"books.sqlite", {}}, {"books.sqlite-journal", journal.left(1)}}, emptyBeside("回滚日志", "-journal")},
        {{{"books.sqlite", {}}, {"books.sqlite-wal", {}}, {"books.sqlite-journal", {}}}, damaged},
        {{{"books.sqlite", {}}}, damaged},
    };
    int number = 0;
    for (const auto& [files, said, declarations] : cases) {
        SCOPED_TRACE(++number);
        const QTemporaryDir data;
        const QString store = data.filePath("books.sqlite");
        for (const auto& [name, content] : files)
            WriteWholeFile(data.filePath(name), content);
        QStringList before = FolderContents(data.path());
        const QString failure = StartOn(data.path(), [&](Host& host) {
            EXPECT_EQ(host.database.Value("SELECT count(*) FROM declarations").toInt(), declarations);
            EXPECT_EQ(host.database.Value("PRAGMA integrity_check").toString(), "ok");
        });
        EXPECT_EQ(failure, said ? said(store) : "");
        if (said) {
            const QStringList after =
                FolderContents(data.path()).filter(QRegularExpression("^(?!books\\.sqlite-shm )"));
            EXPECT_EQ(after, before.filter(QRegularExpression("^(?!books\\.sqlite-shm )")));
        }
    }
}

// SQLite opens a store whose path, with its links followed, has at most 504 bytes, which leaves room for the name of
// its journal. A new store is made under a name no longer than its own, so a data folder starts wherever its store's
// path fits; where it does not, the start says so, and takes away the folders that it made.
TEST(Store, AStartGoesOnWhereverSQLiteOpensTheStoreByItsPathAndIsOtherwiseRefusedAsTooLong)
{
    const QTemporaryDir top;
    // A folder within that one, where a file of that name has a path of that many bytes; its last folder's name is
    // made of that text, as often as fits.
    const auto deep = [](const QString& within, int bytes, const QString& fill = "d",
                         const QString& file = "books.sqlite") {
        QString folder = within;
        int left = bytes - int(QFile::encodeName(within + '/' + file).size());
        for (; left > 200; left -= 200)
            folder += '/' + QString(199, 'd');
        QString last;
        while (QFile::encodeName(last + fill).size() < left)
            last += fill;
        return folder + '/' + last + QString(left - 1 - int(QFile::encodeName(last).size()), 'd');
    };
    ASSERT_TRUE(QDir().mkpath(top.filePath("seed")));
    const QString store = PrepareStore(top.filePath("seed"), 3);
    // The data folder as the host is given it, and the store's path as SQLite opens it.
    using Arrange = std::function<std::pair<QString, QString>(const QString& within, int bytes)>;
    const Arrange newFolder = [&](const QString& within, int bytes) {
        return std::pair{deep(within, bytes), deep(within, bytes) + "/books.sqlite"};
    };
    const Arrange chinese = [&](const QString& within, int bytes) {
        return std::pair{deep(within, bytes, "账"), deep(within, bytes, "账") + "/books.sqlite"};
    };
    // A short data folder through a link to the deep one.
    const Arrange linkedFolder = [&](const QString& within, int bytes) {
        const QString target = deep(within, bytes);
        EXPECT_TRUE(QDir().mkpath(target));
        EXPECT_TRUE(QFile::link(target, within + "/short"));
        return std::pair{within + "/short", target + "/books.sqlite"};
    };
    // A short data folder whose store is a link to one in the deep folder.
    const Arrange linkedStore = [&](const QString& within, int bytes) {
        const QString target = deep(within, bytes);
        EXPECT_TRUE(QDir().mkpath(target) && QFile::copy(store, target + "/books.sqlite"));
        EXPECT_TRUE(QDir().mkpath(within + "/short"));
        EXPECT_TRUE(QFile::link(target + "/books.sqlite", within + "/short/books.sqlite"));
        return std::pair{within + "/short", target + "/books.sqlite"};
    };
    const struct {
        Arrange arrange;
        int bytes;
        bool starts;
        const char* verb = "创建";
    } cases[] = {
        {newFolder, 500, true},    {newFolder, 501, true},
        {newFolder, 504, true},    {newFolder, 505, false},
        {chinese, 504, true},      {chinese, 505, false},
        {linkedFolder, 504, true}, {linkedFolder, 505, false},
        {linkedStore, 504, true},  {linkedStore, 505, false, "打开"},
    };
    int number = 0;
    for (const auto& [arrange, bytes, starts, verb] : cases) {
        SCOPED_TRACE(++number);
        const QString within = top.filePath(QString::number(number));
        ASSERT_TRUE(QDir().mkpath(within));
        const auto [data, opened] = arrange(within, bytes);
        ASSERT_EQ(QFile::encodeName(opened).size(), bytes);
        const QStringList before = FolderContents(within);
        const QString failure = StartOn(data, [&](Host& host) { EXPECT_EQ(host.books.Agents().size(), 3u); });
        if (starts) {
            EXPECT_EQ(failure, "");
            EXPECT_TRUE(QFile::exists(opened));
        } else {
            EXPECT_EQ(failure, Format("无法%s数据库“%s”：它的路径有%d字节，超过了本程序能打开的504字节。"
                                      "请改用路径较短的数据目录。",
                                      verb, opened, bytes));
            EXPECT_EQ(FolderContents(within), before);
        }
    }
}

struct stat StatusOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &status), 0) << qPrintable(path);
    return status;
}

QString ModeOf(const QString& path)
{
    return QString::number(StatusOf(path).st_mode & 07777, 8);
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Whatever lies at the place: a file, a link to a file elsewhere, a link that leads nowhere, or nothing; and whatever
// the length of its name, up to the longest that a folder takes.
TEST(Files, AreWrittenWholeInTheirPlaceOrLeaveItAsItWas)
{
    const QTemporaryDir folder;
    const QString target = folder.filePath("elsewhere/target");
    WriteWholeFile(target, "elsewhere");
    // Which would take from a new file bits that the file there has.
    const mode_t usualMask = umask(022);
    const auto restoreMask = qScopeGuard([&] { umask(usualMask); });
    for (const QString& name : {QString("file"), QString(249, u'n'), QString(85, u'长')}) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        const QString path = folder.filePath("out/" + name);
        const std::function<void()> places[] = {
            [&] {
                WriteWholeFile(path, "older");
                ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0666), 0);
            },
            [&] { QFile::link(target, path); },
            [&] { QFile::link(folder.filePath("nowhere"), path); },
            [] {},
        };
        const QByteArray content(5000, 'n');
        const auto describe = [&] {
            const QFileInfo place(path);
            return place.isSymLink() ? "link to " + place.symLinkTarget()
                   : place.exists()  ? Format("file %s, %s", ReadWholeFile(path, 1 << 20), ModeOf(path))
                                     : "nothing";
        };
        for (int index = 0; const std::function<void()>& put : places) {
            SCOPED_TRACE(index++);
            QDir(folder.filePath("out")).removeRecursively();
            QDir().mkpath(folder.filePath("out"));
            put();
            const QString before = describe();
            try {
                const FullDisk disk(1000);
                WriteWholeFile(path, content);
                ADD_FAILURE() << "written";
            } catch (const Exception&) {
                EXPECT_EQ(CurrentExceptionMessage(), Format("无法写入文件“%s”：文件过大", path));
            }
            EXPECT_EQ(describe(), before);
            WriteWholeFile(path, content);
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_EQ(ReadWholeFile(path, 1 << 20), content);
            EXPECT_EQ(ModeOf(path), QString(index == 1 ? "666" : "644"));
            EXPECT_EQ(EntriesOf(folder.filePath("out")), QStringList{name});
            EXPECT_EQ(ReadWholeFile(target, 100), "elsewhere");
        }
    }
}

// Root may write any file, but keeps to the mode of one, and gives the file that it writes the owner and group that
// were there. Another user's file takes the mode that was there.
TEST(Files, KeepTheModeOwnerAndGroupOfTheirPlaceAndRefuseOneThatItsModeKeepsFromTheUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "Only root can give a file to another user.";
    const QTemporaryDir folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    const struct {
        bool asAnotherUser;
        uid_t owner;
        gid_t group;
        mode_t mode;
        QString refusal; // empty when the file is written
    } cases[] = {
        {false, Nobody, NoGroup, 06754, ""},
        {false, 0, 0, 0444, "该文件是只读的"},
        {true, 0, 0, 0266, ""}, // which the other user, still of root's group, may write but not read
        {true, 0, 0, 0444, "该文件是只读的"},
        {true, 0, 0, 0644, "当前用户没有写入该文件的权限"},
    };
    QStringList names;
    for (const auto& [asAnotherUser, owner, group, mode, refusal] : cases) {
        names += QString::number(names.size() + 1);
        const QString path = folder.filePath(names.back());
        SCOPED_TRACE(qPrintable(Format("%s, %s", QString::number(mode, 8), asAnotherUser ? "another user" : "root")));
        WriteWholeFile(path, "older");
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), owner, group), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
        QString failure;
        try {
            std::optional<AsAnotherUser> user;
            if (asAnotherUser)
                user.emplace();
            WriteWholeFile(path, "newer");
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
        const struct stat status = StatusOf(path);
        EXPECT_EQ(failure, refusal.isEmpty() ? "" : Format("无法写入文件“%s”：%s。", path, refusal));
        EXPECT_EQ(ReadWholeFile(path, 100), QByteArray(refusal.isEmpty() ? "newer" : "older"));
        EXPECT_EQ(QString::number(status.st_mode & 07777, 8), QString::number(mode, 8));
        if (!asAnotherUser || !refusal.isEmpty()) {
            EXPECT_EQ(status.st_uid, owner);
            EXPECT_EQ(status.st_gid, group);
        }
        EXPECT_EQ(EntriesOf(folder.path()), names);
    }
}

// A file that is called written is there after a power cut, under its name.
TEST(Files, AreSyncedWithTheirFolderAndSayWhyASyncFailed)
{
    const QTemporaryDir folder;
    const QString place = QFileInfo(folder.path()).canonicalFilePath();
    const QString path = place + "/file";
    const auto describe = [&](const SyncCalls::Call& call) {
        const QString file = call.path == place ? "." : QDir(place).relativeFilePath(call.path);
        return call.name + ' ' + QString(file).replace(QRegularExpression(R"(^file\.\w{6}$)"), "file.new");
    };
    const auto write = [&] { WriteWholeFile(path, "newer"); };
    WriteWholeFile(path, "older");
    QStringList calls;
    for (const SyncCalls::Call& call : SyncCalls::Of(write))
        calls += describe(call);
    EXPECT_EQ(calls, (QStringList{"fsync file.new", "rename file", "fsync ."}));

    for (const QString failing : {"fsync file.new", "fsync ."}) {
        SCOPED_TRACE(qPrintable(failing));
        WriteWholeFile(path, "older");
        QString failure;
        try {
            SyncCalls::Of(write, [&](const SyncCalls::Call& call) { return describe(call) == failing ? EIO : 0; });
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
        EXPECT_EQ(failure, Format("无法写入文件“%s”：读写磁盘时出错", path));
        // The new name may be there once the folder is to be synced.
        EXPECT_EQ(ReadWholeFile(path, 100), QByteArray(failing == "fsync ." ? "newer" : "older"));
        EXPECT_EQ(EntriesOf(place), QStringList{"file"});
    }
}

TEST(Settings, TextsMustBeOfTheirKind)
{
    const struct {
        QString Settings::*field;
        QString key;
        QString value;
        bool accepted;
    } cases[] = {
        {&Settings::areaCode, "system/areaCode", "350000", true},
        {&Settings::areaCode, "system/areaCode", "abc", false},
        {&Settings::areaCode, "system/areaCode", "11000", false},
        {&Settings::areaCode, "system/areaCode", "\uff11\uff11\uff10\uff10\uff10\uff10", false},
        {&Settings::switchMonth, "correction/switchMonth", "202607", true},
        {&Settings::switchMonth, "correction/switchMonth", "", true},
        {&Settings::switchMonth, "correction/switchMonth", "999999", false},
        {&Settings::switchMonth, "correction/switchMonth", "202613", false},
        {&Settings::switchMonth, "correction/switchMonth", "2026071", false},
        {&Settings::switchDate, "correction/switchDate", "20260701", true},
        {&Settings::switchDate, "correction/switchDate", "20260230", false},
        {&Settings::switchDate, "correction/switchDate", "202607", false},
    };
    const QTemporaryDir folder;
    int files = 0;
    for (const auto& [field, key, value, accepted] : cases) {
        SCOPED_TRACE(qPrintable(key + '=' + value));
        const QString path = folder.filePath(Format("%d.ini", ++files)); // QSettings keeps what it has read
        const QStringList parts = key.split('/');
        WriteWholeFile(path, Format("[%s]\n%s=\"%s\"\n", parts[0], parts[1], value).toUtf8());
        try {
            const Settings settings = Settings::Load(path);
            EXPECT_TRUE(accepted);
            EXPECT_EQ(settings.*field, value);
        } catch (const Exception&) {
            const QString failure = CurrentExceptionMessage();
            EXPECT_FALSE(accepted) << qPrintable(failure);
            EXPECT_TRUE(failure.contains(key) && failure.contains(value)) << qPrintable(failure);
        }
    }
}

TEST(Settings, NumbersAndSwitchesMustBeOfTheirKind)
{
    const QTemporaryDir folder;
    int files = 0;
    const auto load = [&](const QString& key, const QString& value) {
        const QString path = folder.filePath(Format("%d.ini", ++files)); // QSettings keeps what it has read
        const QStringList parts = key.split('/');
        WriteWholeFile(path, Format("[%s]\n%s=%s\n", parts[0], parts[1], value).toUtf8());
        return Settings::Load(path);
    };
    const auto expectRefused = [&](const QString& key, const QString& value) {
        try {
            load(key, value);
            ADD_FAILURE() << "accepted " << qPrintable(key + '=' + value);
        } catch (const Exception&) {
            const QString failure = CurrentExceptionMessage();
            EXPECT_TRUE(failure.contains(key + " 的值“" + value + "”无效")) << qPrintable(failure);
        }
    };
    // Each of them, since a switch that is on by default reads one that is not as well as one that is.
    const std::pair<QString, bool Settings::*> switches[] = {
        {"system/mergeMode", &Settings::mergeMode},         {"system/simpleFillMode", &Settings::simpleFillMode},
        {"system/approvedCheck", &Settings::approvedCheck}, {"system/trace", &Settings::trace},
        {"correction/open", &Settings::correctionOpen},     {"correction/monthLocked", &Settings::monthLocked},
        {"correction/onlySB0603", &Settings::onlySB0603},
    };
    for (const auto& [key, field] : switches) {
        for (const auto& [value, read] : {std::pair{"true", true}, {"1", true}, {"false", false}, {"0", false}})
            EXPECT_EQ(load(key, value).*field, read) << qPrintable(key + '=' + value);
        for (const char* value : {"yes", "2"})
            expectRefused(key, value);
    }
    for (const auto& [value, read] : {std::pair{"0", 0}, {"25", 25}})
        EXPECT_EQ(load("system/sendInterval", value).sendInterval, read) << value;
    for (const char* value : {"-1", "soon"})
        expectRefused("system/sendInterval", value);
}

// And only there: a link that leads nowhere is replaced, not followed.
TEST(Settings, AFirstStartWritesTheDefaultsWhereNoFileIs)
{
    QByteArray defaults;
    {
        const TestHost host;
        const QString path = host.dataFolder.filePath("settings.ini");
        ASSERT_TRUE(QFileInfo(path).isFile());
        const QSettings file(path, QSettings::IniFormat);
        QStringList written;
        for (const QString& key : file.allKeys())
            written += key + '=' + file.value(key).toString();
        written.sort();
        EXPECT_EQ(written,
                  (QStringList{"correction/monthLocked=false", "correction/onlySB0603=false", "correction/open=true",
                               "correction/switchDate=", "correction/switchFlag=", "correction/switchMonth=",
                               "system/approvedCheck=true", "system/areaCode=110000", "system/mergeMode=false",
                               "system/sendInterval=10", "system/simpleFillMode=false", "system/trace=false"}));
        defaults = ReadWholeFile(path, 1 << 16);
    }
    const QTemporaryDir folder;
    const QString path = folder.filePath("data/settings.ini");
    const QString target = folder.filePath("elsewhere/settings.ini");
    const QByteArray own = "[system]\ntrace=true\n";
    const struct {
        std::function<void()> put;
        QString after;
    } places[] = {
        {[&] { QFile::link(target, path); }, "file " + defaults + ", nothing elsewhere"},
        {[&] {
             WriteWholeFile(target, own);
             QFile::link(target, path);
         },
         "link, file " + own + " elsewhere"},
        {[&] { WriteWholeFile(path, own); }, "file " + own + ", nothing elsewhere"},
    };
    for (const auto& [put, after] : places) {
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.filePath("data"));
        QDir().mkpath(folder.filePath("elsewhere"));
        put();
        Settings::WriteDefaults(path);
        const QFileInfo place(path);
        const QString found = place.isSymLink() ? "link" : "file " + ReadWholeFile(path, 1 << 16);
        EXPECT_EQ(found + (QFile::exists(target) ? ", file " + ReadWholeFile(target, 1 << 16) + " elsewhere"
                                                 : ", nothing elsewhere"),
                  after);
    }
}

TEST(Store, RefusedOperationChangesNothing)
{
    TestHost host;
    EXPECT_THROW(host.books.SendByNetwork({Generated, {AwaitingAgent, WorkingMonth}}), Exception);
    EXPECT_THROW(host.books.EnterIncome({AwaitingAgent, WorkingMonth}, {}), Exception);

    QDir(host.books.FeedbackFolder()).removeRecursively();
    WriteWholeFile(host.books.FeedbackFolder(), "in the way");
    const QDir sent(host.dataFolder.filePath("media/declarations"));
    const uint filesBefore = QDir(sent.path()).count();
    EXPECT_THROW(host.books.SendByMedia({Generated}), Exception);
    EXPECT_EQ(sent.count(), filesBefore);
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NOT_SENT);
}

TEST(MediaFiles, DamagedOrForeignOnesChangeNothing)
{
    TestHost host;
    const Books::MediaSend sent = host.books.SendByMedia({Generated});
    EXPECT_THROW(host.books.ReadFeedbackFile(MediaAgent, sent.feedbackFile), Exception);
    EXPECT_THROW(host.books.ReadFeedbackFile(LargeAgent, sent.declarationFile), Exception);

    const QByteArray whole = ReadWholeFile(sent.feedbackFile, 1 << 20);
    const QString path = host.dataFolder.filePath("damaged.vmf");
    std::minstd_rand random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = whole;
        const qsizetype place = qsizetype(random() % whole.size());
        if (round % 3 == 0)
            damaged.truncate(place);
        else if (round % 3 == 1)
            damaged[place] = char(damaged[place] ^ (1 + random() % 255));
        else
            damaged.insert(place, QByteArray(1 + random() % 2000, char(random())));
        WriteWholeFile(path, damaged);
        EXPECT_THROW(host.books.ReadFeedbackFile(LargeAgent, path), Exception) << round;
    }
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NO_FEEDBACK);

    host.books.ReadFeedbackFile(LargeAgent, sent.feedbackFile);
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_DECLARED_UNPAID);
    EXPECT_THROW(host.books.ReadFeedbackFile(LargeAgent, sent.feedbackFile), Exception);
}

// And in sight: none starts with a dot. With a serial of two digits, a code of 234 bytes fills the name's 248 exactly.
TEST(MediaFiles, LieInTheirFoldersWhateverTheAgentCode)
{
    TestHost host;
    const std::pair<QString, QString> codes[] = {{"../../../x", "_._.._.._x"},
                                                 {".x", "_x"},
                                                 {"/a\\b", "_a_b"},
                                                 {"c:*?\"<>|\n\td", "c_________d"},
                                                 {"𠮷01", "𠮷01"},
                                                 {QString(234, u'k'), QString(234, u'k')},
                                                 {QString(235, u'm'), QString(234, u'm')}};
    for (int id = 900; const auto& [code, fitted] : codes) {
        SCOPED_TRACE(code.toStdString());
        const DeclarationKey key{++id, WorkingMonth};
        host.books.AddAgent({key.agentId, code, "名"});
        host.books.Save({.key = key, .state = SBSTATE_NOT_SENT});
        const Books::MediaSend sent = host.books.SendByMedia({key});
        const QString name = Format("%s_%s_%d", fitted, WorkingMonth, host.Stored(key.agentId).serial);
        EXPECT_EQ(sent.declarationFile, host.dataFolder.filePath("media/declarations/" + name + ".vmd"));
        EXPECT_EQ(sent.feedbackFile, host.books.FeedbackFolder() + '/' + name + ".vmf");
        EXPECT_EQ(host.books.ReadFeedbackFile(key.agentId, sent.feedbackFile).size(), 1u);
    }
}

// A store made anew in a folder whose media files were kept begins its serials again: its sample sends take other
// names, and every file that was there keeps what it held.
TEST(MediaFiles, ANewStoreLeavesTheFilesOfTheStoreBeforeItAlone)
{
    const QTemporaryDir folder;
    const QDir media(folder.filePath("media"));
    const auto filesOf = [&] {
        return FolderContents(media.filePath("declarations")) + FolderContents(media.filePath("feedback"));
    };
    PrepareStore(folder.path(), 20);
    const QStringList before = filesOf();
    ASSERT_FALSE(before.isEmpty());
    for (const QString& name : QDir(folder.path()).entryList({"books.sqlite*"}))
        ASSERT_TRUE(QFile::remove(folder.filePath(name)));

    PrepareStore(folder.path(), 20);
    const QStringList after = filesOf();
    for (const QString& file : before)
        EXPECT_TRUE(after.contains(file)) << qPrintable(file);
    EXPECT_EQ(after.size(), 2 * before.size());
}

// Whatever has the name that a send would take, a file of another's, a folder or a link to a drive that is not
// there: the send takes the next serial whose two files are free, and leaves it as it was.
TEST(MediaFiles, ASendGoesPastTheNamesThatAreTakenAndReplacesNothing)
{
    TestHost host;
    const QString month = WorkingMonth;
    const auto declarationFile = [&](int serial) {
        return host.dataFolder.filePath(Format("media/declarations/M901_%s_%d.vmd", month, serial));
    };
    const auto feedbackFile = [&](int serial) {
        return host.books.FeedbackFolder() + Format("/M901_%s_%d.vmf", month, serial);
    };
    host.books.AddAgent({901, "M901", "名"});
    for (const char* report : {REPORT_SB0603, REPORT_SB0611, REPORT_SB0636})
        host.books.Save({.key = {901, WorkingMonth, report}, .state = SBSTATE_NOT_SENT});
    const int last = host.books.SendByMedia({{901, WorkingMonth, REPORT_SB0603}}).declarations.at(0).serial;

    WriteWholeFile(declarationFile(last + 1), "another's");
    QDir().mkpath(feedbackFile(last + 2));
    ASSERT_TRUE(QFile::link("/nowhere/at/all", declarationFile(last + 3)));
    const auto contents = [&] {
        return FolderContents(QFileInfo(declarationFile(0)).path()) + FolderContents(host.books.FeedbackFolder()) +
               QStringList{QFile::symLinkTarget(declarationFile(last + 3))};
    };
    const QStringList before = contents();

    const Books::MediaSend sent = host.books.SendByMedia({{901, WorkingMonth, REPORT_SB0611}});
    EXPECT_EQ(sent.declarations.at(0).serial, last + 4);
    EXPECT_EQ(host.Stored(901, REPORT_SB0611).serial, last + 4);
    EXPECT_EQ(sent.declarationFile, declarationFile(last + 4));
    EXPECT_EQ(sent.feedbackFile, feedbackFile(last + 4));
    EXPECT_EQ(ReadWholeFile(declarationFile(last + 1), 100), "another's");
    const QStringList after = contents();
    for (const QString& file : before)
        EXPECT_TRUE(after.contains(file)) << qPrintable(file);
    EXPECT_EQ(host.books.ReadFeedbackFile(901, sent.feedbackFile).at(0).key.reportCode, REPORT_SB0611);

    // The next send goes on from there.
    EXPECT_EQ(host.books.SendByMedia({{901, WorkingMonth, REPORT_SB0636}}).declarations.at(0).serial, last + 5);
}

// What another program puts at the name while a new file is being written is never replaced: the writing is refused
// with the name, and leaves nothing of its own.
TEST(MediaFiles, ANewFileIsWrittenOnlyWhereNothingIsThere)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("new.vmd");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"nothing", [] {}},
        {"a file", [&] { WriteWholeFile(path, "another's"); }},
        {"a folder", [&] { QDir().mkpath(path); }},
        {"a link to nowhere", [&] { QFile::link(folder.filePath("gone"), path); }},
        {"a link to a file",
         [&] {
             WriteWholeFile(folder.filePath("target"), "another's");
             QFile::link(folder.filePath("target"), path);
         }},
    };
    for (const auto& [what, put] : cases) {
        SCOPED_TRACE(what);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        put();
        const auto contents = [&] { return FolderContents(folder.path()) + QStringList{QFile::symLinkTarget(path)}; };
        const QStringList before = contents();
        if (what == std::string_view("nothing")) {
            WriteNewFile(path, "ours");
            EXPECT_EQ(ReadWholeFile(path, 100), "ours");
            EXPECT_EQ(
                QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"new.vmd"});
            continue;
        }
        try {
            WriteNewFile(path, "ours");
            ADD_FAILURE() << "written";
        } catch (const Exception&) {
            EXPECT_EQ(CurrentExceptionMessage(),
                      Format("无法写入文件“%s”：已有同名的文件或文件夹，它未被改动。", path));
        }
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            QFile::exists(folder.filePath("target")) ? 2 : 1);
        if (QFile::exists(folder.filePath("target"))) {
            EXPECT_EQ(ReadWholeFile(folder.filePath("target"), 100), "another's");
        }
    }
}

// A file system that cannot rename without replacing can still make a second name, which fails as well where the name
// is taken; a rename that fails for another reason says why. Each leaves nothing of its own.
TEST(MediaFiles, ANewFileTakesOnlyAFreeNameAlsoWhereTheSystemCannotRenameSo)
{
    const QTemporaryDir folder;
    const QString place = QFileInfo(folder.path()).canonicalFilePath();
    const QString path = place + "/new.vmd";
    const QString taken = "已有同名的文件或文件夹，它未被改动。";
    const struct {
        int renameError;
        bool nameTaken;
        QString failure; // empty when the file is written
    } cases[] = {
        {EINVAL, false, ""},
        {ENOSYS, false, ""},
        {EINVAL, true, taken},
        {ENOSYS, true, taken},
        {EIO, false, "读写磁盘时出错"},
    };
    for (const auto& [renameError, nameTaken, failure] : cases) {
        SCOPED_TRACE(Format("%s, %s", SystemReason(renameError), nameTaken ? "taken" : "free").toStdString());
        QDir(place).removeRecursively();
        QDir().mkpath(place);
        if (nameTaken)
            WriteWholeFile(path, "another's");
        QString said;
        try {
            SyncCalls::Of([&] { WriteNewFile(path, "ours"); },
                          [&](const SyncCalls::Call& call) { return call.name == "rename" ? renameError : 0; });
        } catch (const Exception&) {
            said = CurrentExceptionMessage();
        }
        EXPECT_EQ(said, failure.isEmpty() ? "" : Format("无法写入文件“%s”：%s", path, failure));
        EXPECT_EQ(EntriesOf(place), failure == "读写磁盘时出错" ? QStringList() : QStringList{"new.vmd"});
        if (QFile::exists(path)) {
            EXPECT_EQ(ReadWholeFile(path, 100), QByteArray(nameTaken ? "another's" : "ours"));
        }
    }
}

// What another program puts at a name that a send found free, before the send takes it, stays as it is. The send
// fails and leaves nothing of its own: not the declaration file that it wrote before the answer's name was taken, nor
// either file when the store cannot keep what the send changed.
TEST(MediaFiles, AFailedSendRemovesOnlyWhatItWrote)
{
    const QTemporaryDir folder;
    const QString place = QFileInfo(folder.path()).canonicalFilePath();
    const QString store = PrepareStore(place, 3);
    const DeclarationKey key{LargeAgent, WorkingMonth};
    const Settings settings;
    const auto contents = [&] {
        return FolderContents(place + "/media/declarations") + FolderContents(place + "/media/feedback");
    };
    const struct {
        const char* what;
        std::function<bool(const SyncCalls::Call&)> isTheCall; // before which another's file comes, or that fails
        QString failure;                                       // with the call's path for %s; any when empty
    } cases[] = {
        {"the declaration's name is taken",
         [](const SyncCalls::Call& call) { return call.name == "rename" && call.path.endsWith(".vmd"); },
         "无法写入文件“%s”：已有同名的文件或文件夹，它未被改动。"},
        {"the answer's name is taken",
         [](const SyncCalls::Call& call) { return call.name == "rename" && call.path.endsWith(".vmf"); },
         "无法写入文件“%s”：已有同名的文件或文件夹，它未被改动。"},
        // In the store's words, which are not this test's.
        {"the store cannot be synced", [&](const SyncCalls::Call& call) { return call.path == store; }, ""},
    };
    for (const auto& [what, isTheCall, failure] : cases) {
        SCOPED_TRACE(what);
        const QStringList before = contents();
        QString called;
        QString said;
        try {
            SyncCalls::Of(
                [&] {
                    Database database(store);
                    Books(database, settings, QDir(place)).SendByMedia({key});
                },
                [&](const SyncCalls::Call& call) {
                    if (!called.isEmpty() || !isTheCall(call))
                        return 0;
                    called = call.path;
                    if (call.name != "rename")
                        return EIO;
                    WriteWholeFile(called, "another's");
                    return 0;
                });
        } catch (const Exception&) {
            said = CurrentExceptionMessage();
        }
        ASSERT_FALSE(called.isEmpty());
        if (failure.isEmpty()) {
            EXPECT_FALSE(said.isEmpty());
        } else {
            EXPECT_EQ(said, Format(failure, called));
        }
        if (called != store) {
            EXPECT_EQ(ReadWholeFile(called, 100), "another's");
            QFile::remove(called);
        }
        EXPECT_EQ(contents(), before);
        Database database(store);
        EXPECT_EQ(Books(database, settings, QDir(place)).Find(key)->state, SBSTATE_NOT_SENT);
    }
}

// A long code gives way, so that two sends never share a name.
TEST(MediaFiles, KeepTheirMonthAndSerialWhateverTheLengthOfTheCode)
{
    TestHost host;
    const int agentId = 901;
    host.books.AddAgent({agentId, QString(80, u'长'), "名"}); // 240 bytes
    std::vector<std::pair<QString, Books::MediaSend>> sends;
    for (const char* report : {REPORT_SB0603, REPORT_SB0611}) {
        host.books.Save({.key = {agentId, WorkingMonth, report}, .state = SBSTATE_NOT_SENT});
        sends.emplace_back(report, host.books.SendByMedia({{agentId, WorkingMonth, report}}));
    }
    for (const auto& [report, sent] : sends) {
        const QString name = QFileInfo(sent.declarationFile).fileName();
        EXPECT_TRUE(name.endsWith(Format("_%s_%d.vmd", WorkingMonth, host.Stored(agentId, report).serial)))
            << qPrintable(name);
        EXPECT_LE(name.toUtf8().size(), 255);
        const Books::Records answered = host.books.ReadFeedbackFile(agentId, sent.feedbackFile);
        ASSERT_EQ(answered.size(), 1u);
        EXPECT_EQ(answered[0].key.reportCode, report);
    }
}

} // namespace
