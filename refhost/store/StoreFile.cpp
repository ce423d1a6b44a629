#include "refhost/store/StoreFile.h"

#include "refhost/store/Files.h"
#include "refhost/store/SampleData.h"
#include "refhost/store/StartFiles.h"
#include "refhost/store/SystemReason.h"

#include "platform/FileName.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>
#include <QtEndian>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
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

// Under another name until it is whole, so that an interrupted first start leaves no half store; a name no longer than
// the store's, so that SQLite opens it wherever it would open the store. The folder serves this host alone, so an
// unfinished store found there was left by one that was stopped. What it makes besides, the
// folders and files of the samples' media send, goes again when it fails; once it is whole, that and the store, with
// the files that SQLite makes beside it, are noted in `made`.
void CreateStore(const QString& path, const QDir& dataFolder, int enterprises, MadeAtStart* made)
{
    const QString unfinished = QFileInfo(path).dir().filePath("books.new");
    QFile::remove(unfinished);
    auto removeUnfinished = qScopeGuard([&] { QFile::remove(unfinished); });
    MadeAtStart created;
    for (const char* folder : {"media", "media/declarations", "media/feedback"})
        created.Making(dataFolder.filePath(folder));
    {
        Database database(unfinished, Database::Access::ReadWrite, path);
        database.Run("PRAGMA journal_mode = MEMORY");
        database.Transaction([&] {
            CreateTables(database);
            const Settings defaults;
            Books books(database, defaults, dataFolder);
            FillWithSamples(books, enterprises, [&](const QString& file) { created.Made(file); });
        });
    }
    // Never over what came meanwhile.
    if (const int error = RenameToNewName(unfinished, path); error != 0)
        throw CannotUse("创建", "数据库", path, SystemReason(error));
    removeUnfinished.dismiss();
    created.Made(path);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        created.Making(path + suffix);
    if (made)
        created.HandTo(*made);
    else
        created.Keep();
}

enum class StoreState { Sound, Damaged };

// How closely a look checks the store: `quick_check` finds what is wrong within a table or an index, but not an index
// that does not match its table, which pages of two different states of a store give.
enum class Check { Quick, Whole };

// A store that another connection keeps from the look is not damaged, nor one that the disk or the system fails: their
// failures go to the caller, which would otherwise tell the user to put an older copy in place of a sound store.
StoreState LookThrough(const QString& path, Database::Access access, Check check = Check::Quick)
{
    try {
        Database database(path, access);
        return database.Value("PRAGMA user_version") == StoreVersion &&
                       database.Value(check == Check::Whole ? "PRAGMA integrity_check" : "PRAGMA quick_check") == "ok"
                   ? StoreState::Sound
                   : StoreState::Damaged;
    } catch (const Database::Damaged&) {
        return StoreState::Damaged;
    }
}

// SQLite's shared lock on a store, as its connections take it on this system: a read lock on the range after its
// pending and reserved bytes at 1 GiB. While it is held, no connection writes the store file but through its log,
// and the last one to close leaves that log beside it rather than copying it in. It belongs to its open file, not to
// the process, so it leaves the locks of this process's own connections alone; but they conflict with it, so none of
// them may write the store while it is held.
class SharedLock
{
public:
    /// Waits for as long as a connection would, and throws `Database::Busy` when another kept the store that long.
    explicit SharedLock(const QString& path)
    {
        m_file = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_file < 0)
            return; // the look says what is wrong with it
        struct flock range = {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        range.l_start = SharedFirst;
        range.l_len = SharedSize;
        const auto start = std::chrono::steady_clock::now();
        while (fcntl(m_file, F_OFD_SETLK, &range) != 0) {
            if (errno != EAGAIN && errno != EACCES && errno != EINTR)
                return; // a system without such locks: the look is then as good as the first
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > Database::BusyTimeout)
                throw Database::Busy(path, std::chrono::duration_cast<std::chrono::milliseconds>(waited));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_held = true;
    }
    ~SharedLock()
    {
        if (m_file >= 0)
            close(m_file);
    }
    Q_DISABLE_COPY_MOVE(SharedLock)

    /// A writer takes the reserved byte before it makes its journal, and lets go of it only once that journal has
    /// ended. False also when that cannot be known.
    bool WriterIsThere() const
    {
        struct flock reserved = {};
        reserved.l_type = F_WRLCK;
        reserved.l_whence = SEEK_SET;
        reserved.l_start = Reserved;
        reserved.l_len = 1;
        return m_held && fcntl(m_file, F_OFD_GETLK, &reserved) == 0 && reserved.l_type != F_UNLCK;
    }

private:
    static constexpr off_t Reserved = 0x40000000 + 1;
    static constexpr off_t SharedFirst = 0x40000000 + 2;
    static constexpr off_t SharedSize = 510;

    int m_file = -1;
    bool m_held = false;
};

// A rollback journal that nobody's transaction owns: a writer that was stopped left it, and the store may hold a part
// of its changes until the journal is played back. One that has ended is gone, empty or begins with zeros. One that
// cannot be read counts, as it does for SQLite.
bool IsLeftOver(const QString& journal, const SharedLock& lock)
{
    const int file = open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
    const int openError = errno;
    const auto closeFile = qScopeGuard([&] {
        if (file >= 0)
            close(file);
    });
    if ((file < 0 && openError == ENOENT) || lock.WriterIsThere())
        return false;
    if (file < 0)
        return true;
    // Still in its place, so no writer has ended it since it was opened.
    struct stat status = {};
    char first = 0;
    return fstat(file, &status) == 0 && status.st_nlink > 0 && pread(file, &first, 1, 0) == 1 && first != 0;
}

// The files that this process would have to read and write to play the journal back, each with the system's reason.
QStringList RollbackProblems(const QString& store, const QString& journal)
{
    QStringList problems;
    for (const auto& [what, path] : {std::pair{"数据库", store}, {"回滚日志", journal}}) {
        for (const auto& [verb, mode] : {std::pair{"读取", R_OK}, {"写入", W_OK}}) {
            if (const QString problem = AccessProblem(path, mode); !problem.isEmpty()) {
                problems += Format("无法%s%s“%s”：%s", verb, what, path, problem);
                break;
            }
        }
    }
    return problems;
}

// The files beside a store that its connections read and write, where they are.
constexpr std::pair<const char*, const char*> FilesBeside[] = {
    {"-wal", "预写日志"}, {"-shm", "共享内存文件"}, {"-journal", "回滚日志"}};

// Opened for reading and then for writing, as a connection opens it, but without waiting for a writer or a reader as a
// fifo would make it; one that is not there is made in the store's folder, which was found writable.
void CheckFileBeside(const char* what, const QString& path)
{
    for (const auto& [verb, mode] : {std::pair{"读取", O_RDONLY}, {"写入", O_WRONLY}}) {
        const int file = OpenAsPlainFile(verb, what, path, mode);
        if (file < 0)
            return;
        close(file);
    }
}

// SQLite would follow a link beside the store, and keep or make the file at its end, apart from the store; and the look
// at a store reads its journal, which as a fifo would keep it waiting. So each is a plain file of its own, which is
// known without opening it.
void CheckKindsBeside(const QString& store)
{
    for (const auto& [suffix, what] : FilesBeside) {
        const QString path = store + suffix;
        if (struct stat status = {};
            lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            throw NotAFile("读取", what, path, status.st_mode);
        }
    }
}

// Up to `size` bytes of the file beside the store from `offset` on: as many as there are.
qsizetype ReadBeside(const char* what, const QString& path, int file, uchar* data, qsizetype size, off_t offset)
{
    const ssize_t read = pread(file, data, size_t(size), offset);
    if (read < 0)
        throw CannotUse("读取", what, path, SystemReason(errno));
    return read;
}

// The checksum of a log, which goes on from its header through its frames: over pairs of 32-bit words, in the byte
// order that the log's magic number names.
void AddToChecksum(const uchar* data, qsizetype size, bool bigEndian, quint32 (&sum)[2])
{
    const auto word = [&](qsizetype at) {
        return bigEndian ? qFromBigEndian<quint32>(data + at) : qFromLittleEndian<quint32>(data + at);
    };
    for (qsizetype at = 0; at + 8 <= size; at += 8) {
        sum[0] += word(at) + sum[1];
        sum[1] += word(at + 4) + sum[0];
    }
}

// What SQLite would take from a log beside a store.
enum class LogContent {
    Nothing,
    /// A frame of the store's data.
    Frames,
    /// Something of a format that SQLite does not know, for which it refuses to open the store at all.
    OtherVersion,
};

// The log's header is sound and of one log when its magic number, its page size and its checksum are; a log that is
// longer than its header then holds a frame if the first frame after it is sound and of that log. Whether that frame
// was committed is left aside: it holds a store's data in any case. SQLite reads the header's format version only
// once the rest of it is sound, and only of a log that is longer than its header.
LogContent ContentOfLog(const char* what, const QString& log)
{
    constexpr qsizetype HeaderSize = 32;
    constexpr qsizetype FrameHeaderSize = 24;
    constexpr quint32 FormatVersion = 3007000;
    const int file = OpenAsPlainFile("读取", what, log, O_RDONLY);
    if (file < 0)
        return LogContent::Nothing;
    const auto closeFile = qScopeGuard([&] { close(file); });
    uchar header[HeaderSize];
    if (ReadBeside(what, log, file, header, HeaderSize, 0) < HeaderSize)
        return LogContent::Nothing;
    const quint32 magic = qFromBigEndian<quint32>(header);
    const quint32 pageSize = qFromBigEndian<quint32>(header + 8);
    if ((magic & ~1u) != 0x377f0682 || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return LogContent::Nothing;
    const bool bigEndian = (magic & 1) != 0;
    // The frames' checksum goes on from the header's as it is written.
    quint32 sum[2] = {qFromBigEndian<quint32>(header + 24), qFromBigEndian<quint32>(header + 28)};
    quint32 headerSum[2] = {0, 0};
    AddToChecksum(header, HeaderSize - 8, bigEndian, headerSum);
    if (headerSum[0] != sum[0] || headerSum[1] != sum[1])
        return LogContent::Nothing;
    std::vector<uchar> frame(FrameHeaderSize + pageSize);
    const qsizetype read = ReadBeside(what, log, file, frame.data(), qsizetype(frame.size()), HeaderSize);
    if (qFromBigEndian<quint32>(header + 4) != FormatVersion)
        return read > 0 ? LogContent::OtherVersion : LogContent::Nothing;
    if (read < qsizetype(frame.size()))
        return LogContent::Nothing;
    // Its salts are those of the log's header, and its checksum covers its page number, the store's size that it
    // commits, and its page.
    if (memcmp(frame.data() + 8, header + 16, 8) != 0)
        return LogContent::Nothing;
    AddToChecksum(frame.data(), 8, bigEndian, sum);
    AddToChecksum(frame.data() + FrameHeaderSize, pageSize, bigEndian, sum);
    return sum[0] == qFromBigEndian<quint32>(frame.data() + 16) && sum[1] == qFromBigEndian<quint32>(frame.data() + 20)
               ? LogContent::Frames
               : LogContent::Nothing;
}

// Whether SQLite would play the journal back into a store that lay beside it: it does so when its first byte is not
// zero.
bool IsPlayedBack(const char* what, const QString& journal)
{
    const int file = OpenAsPlainFile("读取", what, journal, O_RDONLY);
    if (file < 0)
        return false;
    const auto closeFile = qScopeGuard([&] { close(file); });
    uchar first = 0;
    ReadBeside(what, journal, file, &first, 1, 0);
    return first != 0;
}

// Before a store is made where none is: SQLite would take into it what an earlier store left beside that place, and
// mix the two. What holds nothing of a store, such as an empty file or an index without its log, it makes anew.
void CheckPlaceOfNewStore(const QString& store)
{
    for (const auto& [suffix, what] : FilesBeside)
        CheckFileBeside(what, store + suffix);
    const auto leftBeside = [&](const char* what, const QString& path) {
        return Exception(Format("无法创建数据库“%s”：它旁边的%s“%s”是之前的数据库留下的，还存有那个数据库的内容。"
                                "文件未作改动，请把那个数据库放回原处，或移走这个文件，或改用其他数据目录。"
                                "要放回那个数据库的备份或副本，须先移走这个文件。",
                                store, what, path));
    };
    if (const QString log = store + "-wal"; ContentOfLog("预写日志", log) != LogContent::Nothing)
        throw leftBeside("预写日志", log);
    if (const QString journal = store + "-journal"; IsPlayedBack("回滚日志", journal))
        throw leftBeside("回滚日志", journal);
}

// The size of the file, or -1 when it is not known.
off_t SizeOf(const QString& path)
{
    struct stat status = {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_size : -1;
}

// SQLite takes a store of no bytes, or of the one byte that it writes into an empty file on some systems, for an empty
// one, and removes a log or a journal beside it as one that an earlier store left, even through a read-only
// connection; so such a store is not opened. None of this host's is empty, since a store is made under another name.
// What lies beside it may be all that is left of that store.
void RefuseEmptyWithContentBeside(const QString& store)
{
    for (const auto& [suffix, what] : {std::pair{"-wal", "预写日志"}, {"-journal", "回滚日志"}}) {
        if (const QString path = store + suffix; SizeOf(path) > 0) {
            throw Exception(Format("无法读取数据库“%s”：它是空文件，而它旁边的%s“%s”存有内容。文件未作改动，"
                                   "请把这个%s移到别处，再从备份恢复数据库，或改用其他数据目录。",
                                   store, what, path, what));
        }
    }
}

// The refusal of a store that cannot be used with the log beside it. SQLite cannot tell which store a log belongs to,
// and plays any log into the store beside it, such as the log of a host that was stopped into an older copy of its
// store that was put back there.
Exception NotWithTheLogBeside(const QString& store, const QString& reason)
{
    return Exception(Format("%s这个日志可能属于该数据库的另一个副本，而不带它的数据库本身可能完好。文件未作改动，"
                            "请把“%s”和“%s”移到别处，不带它们启动数据库；或放回这个日志所属的那个数据库；"
                            "或改用其他数据目录。",
                            reason, store + "-wal", store + "-shm"));
}

// That the host's connection will be able to write the store and the files beside it: checked before a look that
// makes or changes a file there, and again after the look. It opens the store, and so comes only while no connection
// of this process holds a lock on it.
void CheckWritable(const QString& store)
{
    if (const int file = open(QFile::encodeName(store).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        file >= 0) {
        close(file);
    } else {
        const int error = errno;
        const QString problem = WritePermissionProblem(store);
        throw CannotWrite("数据库", store, problem.isEmpty() ? SystemReason(error) : problem);
    }
    for (const auto& [suffix, what] : FilesBeside)
        CheckFileBeside(what, store + suffix);
}

// An ordinary look at a store in WAL mode makes its -wal and -shm files, even through a read-only connection, and
// nothing that lies beside the store is ever removed, since another program may have made it. So a store with a log
// is read through a read-only connection and with that log, which may hold data; and since that log may be of another
// copy of the store, it is then checked whole. Without one, the file alone is the store, and is first read as one that
// does not change, which makes nothing beside it and takes no lock.
//
// What a look without a lock finds damaged may be what a writer changed meanwhile, so the look that decides is made
// under the shared lock that keeps writers from the file. A journal beside the store then belongs to a writer that
// has not yet touched the file, or was left by one that was stopped: only a read-write connection plays that back,
// as any ordinary opening would, and only once this process lets go of its lock.
//
// Either changes what lies in the folder, so it comes only once the start is known to be able to write there.
StoreState LookAt(const QString& path)
{
    // A look that cannot read the file would take it for a damaged one.
    if (const QString problem = AccessProblem(path, R_OK); !problem.isEmpty())
        throw CannotUse("读取", "数据库", path, problem);
    if (SizeOf(path) <= 1) {
        RefuseEmptyWithContentBeside(path);
        return StoreState::Damaged;
    }
    const QString log = path + "-wal";
    const QString journal = path + "-journal";
    const LogContent logContent = ContentOfLog("预写日志", log);
    if (logContent == LogContent::OtherVersion) {
        throw NotWithTheLogBeside(path,
                                  Format("数据库“%s”旁边的预写日志“%s”是另一种格式的，本程序不能读取。", path, log));
    }
    if (IsTaken(log)) {
        CheckWritable(path);
        if (logContent == LogContent::Nothing)
            return LookThrough(path, Database::Access::ReadOnly);
        if (LookThrough(path, Database::Access::ReadOnly, Check::Whole) == StoreState::Damaged) {
            throw NotWithTheLogBeside(
                path, Format("数据库“%s”连同它旁边的预写日志“%s”读来已损坏或不属于本程序。", path, log));
        }
        return StoreState::Sound;
    }
    if (!IsTaken(journal) && LookThrough(path, Database::Access::Unchanging) == StoreState::Sound)
        return StoreState::Sound;
    bool leftOver = false;
    {
        const SharedLock lock(path);
        leftOver = !IsTaken(log) && IsLeftOver(journal, lock);
        if (!IsTaken(log) && !leftOver) {
            const StoreState locked = LookThrough(path, Database::Access::Unchanging);
            if (!IsTaken(log)) // which came meanwhile, and may have been copied into the file as it was read
                return locked;
        }
    }
    if (!leftOver)
        return LookThrough(path, Database::Access::ReadOnly);
    if (const QStringList problems = RollbackProblems(path, journal); !problems.isEmpty()) {
        throw Exception(Format("数据库“%s”有一次写入被中断，须按其回滚日志撤销后才能使用，但%s。文件未作改动，"
                               "请让当前用户可以读写数据库和它的回滚日志，或改用其他数据目录。",
                               path, problems.join("；")));
    }
    CheckWritable(path);
    return LookThrough(path, Database::Access::ReadWrite);
}

// SQLite opens a store by its path with every link in it followed, and only where that path leaves room in its
// buffer for the name of the store's journal.
void CheckLengthOfPath(const char* verb, const QString& store)
{
    constexpr qsizetype Longest = 512 - qsizetype(sizeof "-journal" - 1);
    const QFileInfo file(store);
    const QString folder = QFileInfo(file.path()).canonicalFilePath();
    const QString opened = folder.isEmpty() ? store : folder + '/' + file.fileName();
    if (const qsizetype length = QFile::encodeName(opened).size(); length > Longest) {
        throw Exception(Format("无法%s数据库“%s”：它的路径有%d字节，超过了本程序能打开的%d字节。"
                               "请改用路径较短的数据目录。",
                               verb, opened, int(length), int(Longest)));
    }
}

} // namespace

QString PrepareStore(const QDir& dataFolder, int enterprises, MadeAtStart* made)
{
    const QString path = dataFolder.filePath("books.sqlite");
    // SQLite keeps the files beside a store at the end of its links, and makes them in that folder.
    const QString store = FollowToFile("打开", "数据库", path);
    const QString place = store.isEmpty() ? path : store;
    CheckLengthOfPath(store.isEmpty() ? "创建" : "打开", place);
    CheckKindsBeside(place);
    if (store.isEmpty()) {
        CheckPlaceOfNewStore(path);
        CreateStore(path, dataFolder, enterprises, made);
    } else {
        const QString folder = QFileInfo(store).path();
        if (const QString problem = store != path ? MakeFileProblem(folder) : QString(); !problem.isEmpty())
            throw CannotWrite("数据库所在的文件夹", folder, problem);
        if (LookAt(store) == StoreState::Damaged)
            throw Exception(
                Format("数据库“%s”已损坏或不属于本程序。文件未作改动，请恢复它或改用其他数据目录。", store));
    }
    CheckWritable(place);
    return path;
}

} // namespace refhost
