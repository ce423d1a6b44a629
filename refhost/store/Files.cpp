#include "refhost/store/Files.h"

#include "refhost/store/SystemReason.h"

#include "platform/Exception.h"
#include "platform/FileName.h"
#include "platform/Text.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <filesystem>
#include <functional>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace refhost {

namespace {

// A new file beside the place, made for writing, and never one that was there. Its name is the place's with a
// suffix, of which a long name gives up its end, so that a name that the folder takes is never one too long. Gives its
// descriptor.
int OpenNewFileBeside(const QString& path, QString& name)
{
    static const QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int SuffixLength = 7;
    const QFileInfo place(path);
    QString stem = place.fileName();
    while (QFile::encodeName(stem).size() > NAME_MAX - SuffixLength)
        stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + '.';
        for (int letter = 0; letter < SuffixLength - 1; ++letter)
            name += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
        name = place.dir().filePath(name);
        // As the process's mask lets a new file be.
        const int file = open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0)
            return file;
        if (errno != EEXIST)
            break;
    }
    throw Exception(Format("无法写入文件“%s”：%s", path, SystemReason(errno)));
}

// The place's owner and group, which only root may give, and then its mode, which a change of owner would clear in
// part.
bool TakeOwnerAndMode(int handle, const struct stat& place)
{
    if (geteuid() == 0 && fchown(handle, place.st_uid, place.st_gid) != 0)
        return false;
    return fchmod(handle, place.st_mode & 07777) == 0;
}

// So that the new name is there after a power cut, and not only the file's content.
bool SyncFolder(const QString& path)
{
    const int folder = open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return false;
    // Some file systems cannot sync a folder at all.
    const bool synced = fsync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    close(folder);
    errno = error;
    return synced;
}

// Writes the content to a new file beside the place, syncs it to the disk and hands it to `put`, which gives it the
// place's name or throws. What was written is removed when anything fails.
void WriteBeside(const QString& path, const QByteArray& content, const struct stat* old,
                 const std::function<void(const QString& written)>& put)
{
    QString written;
    int file = OpenNewFileBeside(path, written);
    auto removeWritten = qScopeGuard([&] {
        if (file >= 0)
            close(file);
        QFile::remove(written);
    });
    const auto fail = [&](int error) { throw Exception(Format("无法写入文件“%s”：%s", path, SystemReason(error))); };
    // Before any content, which is then never more open to others than the place was.
    if (old && !TakeOwnerAndMode(file, *old))
        fail(errno);
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t wrote = write(file, content.constData() + done, std::size_t(content.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            fail(wrote < 0 ? errno : EIO);
        done += wrote;
    }
    if (fsync(file) != 0)
        fail(errno);
    if (close(std::exchange(file, -1)) != 0)
        fail(errno);
    put(written);
    removeWritten.dismiss();
    if (!SyncFolder(path))
        fail(errno);
}

} // namespace

void WriteWholeFile(const QString& path, const QByteArray& content)
{
    const QFileInfo place(path);
    place.dir().mkpath(".");
    // Written beside its place and then renamed onto it, which replaces a link there rather than its target, and
    // leaves the place as it was when the writing fails.
    struct stat old = {};
    const bool isFile = lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    // By its mode, which even root, who may write anything, keeps to.
    if (const QString problem = isFile ? WritePermissionProblem(path) : QString(); !problem.isEmpty())
        throw Exception(Format("无法写入文件“%s”：%s。", path, problem));
    WriteBeside(path, content, isFile ? &old : nullptr, [&](const QString& written) {
        std::error_code error;
        std::filesystem::rename(QFileInfo(written).filesystemFilePath(), place.filesystemFilePath(), error);
        if (error)
            throw Exception(Format("无法写入文件“%s”：%s", path, SystemReason(error.value())));
    });
}

void WriteNewFile(const QString& path, const QByteArray& content)
{
    QFileInfo(path).dir().mkpath(".");
    WriteBeside(path, content, nullptr, [&](const QString& written) {
        if (const int error = RenameToNewName(written, path); error == EEXIST)
            throw Exception(Format("无法写入文件“%s”：已有同名的文件或文件夹，它未被改动。", path));
        else if (error != 0)
            throw Exception(Format("无法写入文件“%s”：%s", path, SystemReason(error)));
    });
}

int RenameToNewName(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // A file system that cannot rename so can still make a second name, which fails as well.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (link(source.constData(), target.constData()) != 0)
        return errno;
    unlink(source.constData());
    return 0;
}

QString UnusedPath(const QString& stem, const QString& extension)
{
    QString path = stem + extension;
    for (int number = 2; IsTaken(path); ++number)
        path = Format("%s (%d)%s", stem, number, extension);
    return path;
}

QString WritePermissionProblem(const QString& path)
{
    const QFileInfo place(path);
    const char* kind = place.isDir() ? "文件夹" : "文件";
    if (!place.permissions().testFlag(QFile::WriteOwner))
        return Format("该%s是只读的", kind);
    // As the effective user, which need not be the one who started the program.
    if (faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return Format("当前用户没有写入该%s的权限", kind);
    return {};
}

bool IsOpenElsewhere(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // LibreOffice's lock file, which also tells of a user on another machine.
    if (file.dir().exists(".~lock." + file.fileName() + '#'))
        return true;
#ifdef F_SETLEASE
    // A write lease is granted only to the file's sole opener. Its breaking is signalled, by default fatally.
    QFile probe(path);
    return probe.open(QIODevice::ReadOnly) && fcntl(probe.handle(), F_SETSIG, SIGURG) == 0 &&
           fcntl(probe.handle(), F_SETLEASE, F_WRLCK) != 0 && errno == EAGAIN;
#else
    return file.isWritable() && !QFile(path).open(QIODevice::ReadWrite);
#endif
}

QByteArray ReadWholeFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw Exception(Format("文件“%s”不存在。", path));
    if (file.size() > limit)
        throw Exception(Format("文件“%s”过大。", path));
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (file.error() != QFile::NoError)
        throw Exception(Format("无法读取文件“%s”：%s", path, file.errorString()));
    return content;
}

} // namespace refhost
