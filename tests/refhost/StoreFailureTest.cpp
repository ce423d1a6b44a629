#include "platform/FileName.h"
#include "refhost/services/Host.h"
#include "refhost/shell/Module.h"
#include "refhost/store/DataFolder.h"
#include "refhost/store/Files.h"
#include "refhost/store/StoreFile.h"
#include "refhost/store/SystemReason.h"
#include "tests/support/FolderContents.h"
#include "tests/support/FullDisk.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/SyncCalls.h"

#include <QDirIterator>
#include <QLibrary>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>

#include <set>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace refhost;

namespace {

const QString FullText = "无法写入数据库“%s”：磁盘已满。请在它所在的磁盘上腾出空间，或改用其他数据目录。";

// The host's start with the sample data of a first start, without its windows.
class StartedHost : public Host
{
public:
    explicit StartedHost(const QString& folder) : Host(folder, DefaultEnterprises, nullptr) {}
    bool OpenScreen(const ScreenEntry&) override { return false; }

protected:
    void CopyDataReceived(int, const QString&) override {}
};

// What a start on the folder said; empty when the host started.
QString StartOn(const QString& folder)
{
    try {
        const StartedHost host(folder);
        return {};
    } catch (const Exception&) {
        return CurrentExceptionMessage();
    }
}

// What lies in the folder and in each folder within it.
QStringList Everything(const QString& folder)
{
    QStringList contents = FolderContents(folder);
    QDirIterator folders(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString path = folders.next();
        for (const QString& entry : FolderContents(path))
            contents += QDir(folder).relativeFilePath(path) + '/' + entry;
    }
    return contents;
}

// Qt's warnings while it lives, where SQLite's words go until the host has its log.
class Warnings
{
public:
    Warnings() { m_previous = qInstallMessageHandler(Record); }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(Warnings)

    static inline QStringList said;

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && !text.contains("XDG_RUNTIME_DIR"))
            said += text;
    }

    QtMessageHandler m_previous = nullptr;
};

// What the host's log is given.
class RecordingLog : public TInterfacedObject<IDebugger>
{
public:
    explicit RecordingLog(QStringList& lines) : m_lines(lines) {}
    bool IsEnabled() override { return false; }
    void Start() override {}
    void EnterMethod(const QString&, const QString&) override {}
    void ExitMethod(const QString&, const QString&) override {}
    void SetFuncCode(const GbkText&, const GbkText&, int) override {}
    void WriteError(const GbkText& text, const GbkText&, int) override { m_lines += text.ToString(); }
    void WriteErrorW(const QString& text, const QString&, int) override { m_lines += text; }

private:
    QStringList& m_lines;
};

// SQLite's own words on a failure of the store at the path, with one of the codes.
QRegularExpression SqliteWords(const QString& path, const QString& codes)
{
    return QRegularExpression("^数据库“" + QRegularExpression::escape(path) + "”：[\\x20-\\x7e]+（SQLite 错误码 (" +
                              codes + ")，.+）$");
}

QStringList Matching(const QStringList& lines, const QRegularExpression& pattern)
{
    QStringList matching;
    for (const QString& line : lines) {
        if (pattern.match(line).hasMatch())
            matching += line;
    }
    return matching;
}

} // namespace

// Each size of disk fills at another step of a first start: while the samples are written, with the media files of
// their send already there; as the store is opened; as the log is begun and the settings are written. Whatever the
// step, the start says so in the user's words and takes away all that it made, the data folder too when it made that;
// what was there stays. SQLite's words go to the standard error, as the folder keeps none of them.
TEST(StoreFailure, AFirstStartOnAFullDiskSaysSoAndLeavesTheDiskAsItFoundIt)
{
    // Finely from about where the whole store fits, where it is opened and the files beside it are begun.
    std::vector<qint64> sizes{64 << 10, 128 << 10, 192 << 10};
    for (qint64 size = 224 << 10; size <= 320 << 10; size += 4 << 10)
        sizes.push_back(size);
    std::set<QString> told;
    std::set<QString> codes;
    for (const bool earlierFiles : {false, true}) {
        for (const qint64 size : sizes) {
            SCOPED_TRACE(Format("%d KB, earlier files: %d", int(size >> 10), int(earlierFiles)).toStdString());
            const SmallDisk disk(size);
            if (!disk.refusal.isEmpty())
                GTEST_SKIP() << "This machine gives no small disk: " << qPrintable(disk.refusal);
            const QString data = disk.filePath("data");
            WriteWholeFile(disk.filePath("notes.txt"), "the user's own");
            if (earlierFiles) {
                WriteWholeFile(data + "/media/feedback/TEST00000000000006_202611_1.vmf", "an earlier store's");
                ASSERT_TRUE(QDir().mkpath(data + "/media/declarations"));
            }
            const QStringList before = Everything(disk.path());
            Warnings::said.clear();
            QString said;
            {
                const Warnings warnings;
                said = StartOn(data);
            }
            const QString store = data + "/books.sqlite";
            const QString storeFull = Format(FullText, store);
            const QString settingsFull = Format("无法写入文件“%s”：磁盘已满", data + "/settings.ini");
            ASSERT_TRUE(said.isEmpty() || said == storeFull || said == settingsFull) << qPrintable(said);
            told.insert(said.isEmpty() ? "started" : said == storeFull ? "store" : "settings");
            if (said.isEmpty()) {
                EXPECT_TRUE(IsTaken(store));
                continue;
            }
            EXPECT_EQ(Everything(disk.path()), before);
            const QRegularExpression words("^数据库“" + QRegularExpression::escape(data) +
                                           "/books\\.(sqlite|new)”：[\\x20-\\x7e]+（SQLite 错误码 (13|4874)，.+）$");
            EXPECT_EQ(Matching(Warnings::said, words), said == storeFull ? Warnings::said : QStringList())
                << qPrintable(Warnings::said.join('\n'));
            EXPECT_EQ(Warnings::said.size(), said == storeFull ? 1 : 0);
            for (const QString& line : Warnings::said)
                codes.insert(words.match(line).captured(2));
        }
    }
    EXPECT_EQ(told, (std::set<QString>{"started", "store", "settings"}));
    EXPECT_EQ(codes, (std::set<QString>{"13", "4874"}));
}

// A store on its own disk, which has filled since it was used, is refused by its name at the link's end, where the
// disk is; the data folder is left as it was.
TEST(StoreFailure, AStoreLinkedOntoADiskThatHasFilledIsRefusedByTheNameOnThatDisk)
{
    const QTemporaryDir data;
    const QString madeElsewhere = PrepareStore(data.path(), 3);
    const SmallDisk disk(1 << 20);
    if (!disk.refusal.isEmpty())
        GTEST_SKIP() << "This machine gives no small disk: " << qPrintable(disk.refusal);
    const QString store = disk.filePath("books.sqlite");
    ASSERT_TRUE(QFile::rename(madeElsewhere, store) && QFile::link(store, madeElsewhere));
    disk.Fill("filler", 0);
    const QStringList before = FolderContents(data.path());
    EXPECT_EQ(StartOn(data.path()), Format(FullText, store));
    EXPECT_EQ(FolderContents(data.path()), before);

    QFile::remove(disk.filePath("filler"));
    EXPECT_EQ(StartOn(data.path()), "");
}

// At work the refusal comes from the screen's operation, and the log, which may be on the full disk itself, is given
// SQLite's words. What the failing change wrote is undone, and the store goes on once there is room again.
TEST(StoreFailure, AtWorkAFullDiskIsToldInTheUsersWordsAndTheStoreStaysSound)
{
    const SmallDisk disk(2 << 20);
    if (!disk.refusal.isEmpty())
        GTEST_SKIP() << "This machine gives no small disk: " << qPrintable(disk.refusal);
    const QString data = disk.filePath("data");
    StartedHost host(data);
    QStringList log;
    host.services->Set<IDebugger>(Make<RecordingLog>(log));
    disk.Fill("filler", 48 << 10);

    QString failure;
    int agent = 0;
    for (int change = 0; change < 100 && failure.isEmpty(); ++change) {
        try {
            host.SwitchAgent(change % DefaultEnterprises + 1);
            agent = change % DefaultEnterprises + 1;
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
    }
    EXPECT_EQ(failure, Format(FullText, data + "/books.sqlite"));
    EXPECT_EQ(Matching(log, SqliteWords(data + "/books.sqlite", "13|4874")).size(), 1) << qPrintable(log.join('\n'));
    EXPECT_EQ(host.books.CurrentAgentId(), agent);
    // Without a log the failure is the same.
    host.services->Set<IDebugger>(nullptr);
    try {
        host.SwitchAgent(LargeAgent);
        ADD_FAILURE() << "switched";
    } catch (const Exception&) {
        EXPECT_EQ(CurrentExceptionMessage(), Format(FullText, data + "/books.sqlite"));
    }

    QFile::remove(disk.filePath("filler"));
    host.SwitchAgent(LargeAgent);
    EXPECT_EQ(host.books.CurrentAgentId(), LargeAgent);
    EXPECT_EQ(host.database.Value("PRAGMA quick_check"), "ok");
}

// Each kind of failure names the store and says what to do; SQLite's words, with its code, go to the log.
TEST(StoreFailure, EachKindIsToldWithTheStoreAndWhatToDo)
{
    const QTemporaryDir folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(folder.path()).mkpath("sound"));
    const QString sound = PrepareStore(folder.filePath("sound"), 3);
    const QByteArray whole = ReadWholeFile(sound, 1 << 26);
    const auto copy = [&](const QString& name, const QByteArray& content) {
        const QString path = folder.filePath(name + "/books.sqlite");
        WriteWholeFile(path, content);
        return path;
    };
    const QString readOnly = copy("read-only", whole);
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString inReadOnlyFolder = copy("read-only-folder", whole);
    ASSERT_EQ(chmod(QFile::encodeName(inReadOnlyFolder).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder.filePath("read-only-folder")).constData(), 0555), 0);
    const QString damaged = copy("damaged", whole.left(4096) + QByteArray(whole.size() - 4096, '\xff'));
    const QString foreign = copy("foreign", QByteArray(8192, 'x'));
    const QString writeOnly = copy("write-only", whole);
    ASSERT_EQ(chmod(QFile::encodeName(writeOnly).constData(), 0222), 0);
    const QString missing = folder.filePath("missing/books.sqlite");
    const QString logged = copy("logged", whole);
    {
        Database database(logged);
        database.Run("PRAGMA journal_mode = WAL");
    }

    const auto asAnotherUser = [](const std::function<void()>& body) {
        EXPECT_EQ(seteuid(65534), 0);
        const auto back = qScopeGuard([] { EXPECT_EQ(seteuid(0), 0); });
        body();
    };
    const struct {
        QString path;
        std::function<void(Database& database)> work;
        QString said;
        int code;
        bool asNobody = false;
    } cases[] = {
        {readOnly, [](Database& database) { database.Run("UPDATE host_state SET value = 1"); },
         Format("无法写入数据库“%s”：该文件是只读的。请让当前用户可以写入它，或改用其他数据目录。", readOnly), 8, true},
        {inReadOnlyFolder, [](Database& database) { database.Run("UPDATE host_state SET value = 1"); },
         Format("无法写入数据库所在的文件夹“%s”：该文件夹是只读的。请让当前用户可以写入它，或改用其他数据目录。",
                folder.filePath("read-only-folder")),
         1544, true},
        {damaged, [](Database& database) { database.Value("SELECT count(*) FROM kjsdsbgb"); },
         Format("无法读取数据库“%s”：它已损坏。请从备份恢复它，或改用其他数据目录。", damaged), 11},
        {foreign, [](Database& database) { database.Value("SELECT count(*) FROM agents"); },
         Format("无法读取数据库“%s”：它不是本程序的数据库，或已损坏。请从备份恢复它，或改用其他数据目录。", foreign),
         26},
        {writeOnly, [](Database&) {},
         Format("无法读取数据库“%s”：当前用户没有权限。请让当前用户可以读取它，或改用其他数据目录。", writeOnly), 14,
         true},
        {missing, [](Database&) {},
         Format("无法读取数据库“%s”：没有这个文件或文件夹。请让当前用户可以读取它，或改用其他数据目录。", missing), 14},
        // A file that may grow no further, on a disk with room.
        {sound,
         [&](Database& database) {
             const FullDisk full(QFileInfo(sound).size());
             database.Run("INSERT INTO host_state VALUES ('big', ?)", {QByteArray(1 << 20, 'b')});
         },
         Format("无法读写数据库“%s”：读写磁盘时出错。请检查它所在的磁盘，或改用其他数据目录。", sound), 778},
        // The shared memory file of the log cannot grow to the size that SQLite gives it, on a disk with room.
        {logged,
         [](Database& database) {
             const FullDisk full(4096);
             database.Value("SELECT count(*) FROM agents");
         },
         Format("无法读写数据库“%s”：读写磁盘时出错。请检查它所在的磁盘，或改用其他数据目录。", logged), 4874},
        {sound, [](Database& database) { database.Run("SELECT * FROM nowhere"); },
         Format("无法使用数据库“%s”（错误码 1）。请重试；若仍然失败，请改用其他数据目录。", sound), 1},
    };
    for (const auto& [path, work, said, code, asNobody] : cases) {
        SCOPED_TRACE(qPrintable(said));
        if (asNobody && geteuid() != 0)
            continue; // only root can be another user, who may not write what its owner may
        QStringList log;
        QString failure;
        const auto run = [&] {
            try {
                Database database(path);
                database.LogTo([&](const QString& text) { log += text; });
                work(database);
            } catch (const Exception&) {
                failure = CurrentExceptionMessage();
            }
        };
        const Warnings warnings; // the opening itself logs before its log is set
        Warnings::said.clear();
        if (asNobody)
            asAnotherUser(run);
        else
            run();
        EXPECT_EQ(failure, said);
        EXPECT_EQ(Matching(log + Warnings::said, SqliteWords(path, QString::number(code))).size(), 1)
            << qPrintable((log + Warnings::said).join('\n'));
    }
}

// A start on a store that was there is refused only after it has written the settings and begun the log, which it
// takes away again. (The store itself keeps the journal mode that the start gave it.)
TEST(StoreFailure, AStartRefusedAfterItWroteTheSettingsAndBeganTheLogTakesThemAway)
{
    const QTemporaryDir data;
    const QString store = PrepareStore(data.path(), 3);
    {
        Database database(store);
        database.Run("DROP TABLE user_settings");
    }
    const Warnings warnings;
    EXPECT_EQ(StartOn(data.path()),
              Format("无法使用数据库“%s”（错误码 1）。请重试；若仍然失败，请改用其他数据目录。", store));
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"books.sqlite"});
}

// The host lets go of its data folder before the record of what its start made goes, the last of it: until that is
// taken away, another host is refused the folder, and so never finds its own new files taken away under it.
TEST(StoreFailure, AFailedStartHoldsTheFolderUntilItHasTakenAwayWhatItMade)
{
    const QTemporaryDir parent;
    const QString folder = parent.filePath("新/数据");
    const auto refusal = [&] {
        try {
            const DataFolder second(folder);
            return QString();
        } catch (const Exception&) {
            return CurrentExceptionMessage();
        }
    };
    auto made = std::make_unique<MadeAtStart>();
    auto first = std::make_unique<DataFolder>(folder, made.get());
    made->Making(first->filePath("settings.ini"));
    WriteWholeFile(first->filePath("settings.ini"), "");
    first.reset();
    EXPECT_EQ(refusal(),
              Format("数据目录“%s”正被另一个运行中的本程序使用。请先关闭那个程序，或改用其他数据目录。", folder));
    EXPECT_TRUE(QFile::exists(folder + "/settings.ini"));
    made.reset();
    EXPECT_FALSE(IsTaken(parent.filePath("新")));
    EXPECT_EQ(refusal(), "");
}

// A store that the user may read and write, but that SQLite cannot open, here for the length of its path, is told
// without a reason that the host cannot know.
TEST(StoreFailure, AStoreThatCannotBeOpenedThoughTheUserMayReadAndWriteItIsToldSo)
{
    const QTemporaryDir folder;
    const QString made = PrepareStore(folder.path(), 3);
    const QString deep = folder.filePath(QStringList(3, QString(200, u'd')).join('/'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString store = deep + "/books.sqlite";
    ASSERT_TRUE(QFile::rename(made, store));
    QString failure;
    const Warnings warnings;
    Warnings::said.clear();
    try {
        const Database database(store);
    } catch (const Exception&) {
        failure = CurrentExceptionMessage();
    }
    EXPECT_EQ(failure, Format("无法打开数据库“%s”。请重试；若仍然失败，请改用其他数据目录。", store));
    EXPECT_EQ(Matching(Warnings::said, SqliteWords(store, "14")).size(), 1) << qPrintable(Warnings::said.join('\n'));
    // The start's look at it knows why, and never says that a sound store is damaged and is to be put back.
    failure.clear();
    try {
        PrepareStore(QDir(deep), 3);
    } catch (const Exception&) {
        failure = CurrentExceptionMessage();
    }
    EXPECT_EQ(failure, Format("无法打开数据库“%s”：它的路径有%d字节，超过了本程序能打开的504字节。"
                              "请改用路径较短的数据目录。",
                              store, int(QFile::encodeName(store).size())));
    // A store whose link goes down those folders and up again has a short path, but not on SQLite's way to it. With a
    // log beside it, the look opens it by that way.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("real")) && QDir().mkpath(folder.filePath("data")));
    const QString real = folder.filePath("real/books.sqlite");
    ASSERT_TRUE(QFile::rename(store, real));
    WriteWholeFile(real + "-wal", {});
    const QString downAndUp = QStringList(3, QString(200, u'd')).join('/') + "/../../../real/books.sqlite";
    ASSERT_TRUE(QFile::link("../" + downAndUp, folder.filePath("data/books.sqlite")));
    failure.clear();
    try {
        PrepareStore(QDir(folder.filePath("data")), 3);
    } catch (const Exception&) {
        failure = CurrentExceptionMessage();
    }
    EXPECT_EQ(failure, Format("无法打开数据库“%s”。请重试；若仍然失败，请改用其他数据目录。",
                              folder.filePath("data/../" + downAndUp)));
}

// A disk that is mounted read-only is named as the reason, whoever the user is.
TEST(StoreFailure, AStoreOnADiskMountedReadOnlyIsRefusedWithThatReason)
{
    const SmallDisk disk(1 << 20);
    if (!disk.refusal.isEmpty())
        GTEST_SKIP() << "This machine gives no small disk: " << qPrintable(disk.refusal);
    const QString store = PrepareStore(disk.path(), 3);
    ASSERT_EQ(mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    QString failure;
    try {
        Database database(store);
        database.LogTo([](const QString&) {});
        database.Run("UPDATE host_state SET value = 1");
    } catch (const Exception&) {
        failure = CurrentExceptionMessage();
    }
    EXPECT_EQ(failure,
              Format("无法写入数据库“%s”：它所在的磁盘是只读的。请让当前用户可以写入它，或改用其他数据目录。", store));
}

// Laid out as QSettings would lay out the same values, so that the user finds them where the host's own writing
// would put them.
TEST(Settings, TheDefaultsAreLaidOutAsQSettingsLaysThemOut)
{
    const QTemporaryDir folder;
    const QString ours = folder.filePath("settings.ini");
    Settings::WriteDefaults(ours);
    const QString theirs = folder.filePath("theirs.ini");
    {
        const QSettings read(ours, QSettings::IniFormat);
        QSettings written(theirs, QSettings::IniFormat);
        for (const QString& key : read.allKeys())
            written.setValue(key, read.value(key));
    }
    EXPECT_EQ(ReadWholeFile(ours, 1 << 16), ReadWholeFile(theirs, 1 << 16));
}

// What lies at the settings' place is named by its kind; a number that the host has no words for is still given.
TEST(Settings, ThatAreNoPlainFileAreRefusedByTheirKind)
{
    const QTemporaryDir folder;
    const QString socketPath = folder.filePath("socket");
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto closeSocket = qScopeGuard([&] { close(listening); });
    for (const auto& [path, kind] : {std::pair{QString("/dev/null"), "设备"}, {socketPath, "套接字"}}) {
        QString failure;
        try {
            Settings::Load(path);
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
        EXPECT_EQ(failure, Format("无法读取设置文件“%s”：它是%s，不是普通文件。请移走它，或改用其他数据目录。", path,
                                  QString(kind)));
    }
    EXPECT_EQ(SystemReason(4000), "系统错误（错误号 4000）");
}

// The file's place is refused with the reason when the new file beside it cannot be made, or cannot take its name;
// nothing is left beside it.
TEST(Files, ThatCannotTakeTheirPlaceSayWhy)
{
    const QTemporaryDir folder;
    ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    const QString inFolder = folder.filePath("folder");
    WriteWholeFile(inFolder + "/inside", "the user's");
    const QStringList before = Everything(folder.path());
    const struct {
        QString path;
        QString said;
        bool asNobody;
    } cases[] = {
        {inFolder, Format("无法写入文件“%s”：它是文件夹", inFolder), false},
        {folder.filePath("new"), Format("无法写入文件“%s”：当前用户没有权限", folder.filePath("new")), true},
    };
    for (const auto& [path, said, asNobody] : cases) {
        if (asNobody && geteuid() != 0)
            continue; // only root can be another user
        QString failure;
        try {
            if (asNobody) {
                EXPECT_EQ(seteuid(65534), 0);
            }
            const auto back = qScopeGuard([&] {
                if (asNobody) {
                    EXPECT_EQ(seteuid(0), 0);
                }
            });
            WriteWholeFile(path, "newer");
        } catch (const Exception&) {
            failure = CurrentExceptionMessage();
        }
        EXPECT_EQ(failure, said);
        EXPECT_EQ(Everything(folder.path()), before);
    }
}

// Some file systems cannot sync a folder at all, which is no failure of the writing.
TEST(Files, AFolderThatCannotBeSyncedIsNoFailure)
{
    const QTemporaryDir folder;
    const QString path = QFileInfo(folder.path()).canonicalFilePath() + "/file";
    WriteWholeFile(path, "older");
    EXPECT_NO_THROW(SyncCalls::Of([&] { WriteWholeFile(path, "newer"); },
                                  [&](const SyncCalls::Call& call) {
                                      return call.name == "fsync" && call.path == QFileInfo(path).path() ? EINVAL : 0;
                                  }));
    EXPECT_EQ(ReadWholeFile(path, 100), "newer");
}

// The user reads why the module cannot be loaded, and the log keeps the loader's own words.
TEST(StoreFailure, TheLoadersWordsOnAModuleThatCannotBeLoadedGoToTheLog)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("none.so");
    QLibrary probe(path);
    ASSERT_FALSE(probe.load());
    StartedHost host(folder.filePath("data"));
    QStringList log;
    host.services->Set<IDebugger>(Make<RecordingLog>(log));
    EXPECT_THROW(Module(host, path), Exception);
    EXPECT_EQ(log, QStringList{probe.errorString()});
}
