#include "refhost/store/StartFiles.h"

#include "refhost/store/Files.h"
#include "refhost/store/SystemReason.h"

#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace refhost {

namespace {

// The errno of asking whether the effective user may read or write the file, or 0 when it may.
int AccessError(const QString& path, int mode)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

// The errno of making a file in the folder, or 0 when one can be made: what each file that the host makes there needs.
// The file is made without a name where the system can, so that nothing shows in the folder, and is gone at once.
int MakeFileError(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    int file = open(name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        QByteArray pattern = name + "/probe.XXXXXX";
        file = mkostemp(pattern.data(), O_CLOEXEC);
        if (file >= 0)
            unlink(pattern.constData());
    }
    if (file < 0)
        return errno;
    close(file);
    return 0;
}

} // namespace

QString MakeFileProblem(const QString& folder)
{
    const int error = MakeFileError(folder);
    if (error == 0)
        return {};
    const QString problem = WritePermissionProblem(folder);
    return problem.isEmpty() ? SystemReason(error) : problem;
}

QString AccessProblem(const QString& path, int mode)
{
    const int error = AccessError(path, mode);
    return error == 0 ? QString() : SystemReason(error);
}

Exception CannotUse(const char* verb, const char* what, const QString& path, const QString& reason)
{
    return Exception(
        Format("无法%s%s“%s”：%s。请让当前用户可以%s它，或改用其他数据目录。", verb, what, path, reason, verb));
}

Exception NotAFile(const char* verb, const char* what, const QString& path, mode_t mode)
{
    return Exception(Format("无法%s%s“%s”：它是%s，不是普通文件。请移走它，或改用其他数据目录。", verb, what, path,
                            KindOfFile(mode)));
}

int OpenAsPlainFile(const char* verb, const char* what, const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    const int file = open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat status = {};
    if (file < 0) {
        const int error = errno;
        if (error == ENOENT)
            return -1;
        // Such as a folder, which cannot be opened for writing.
        if (stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
            throw NotAFile(verb, what, path, status.st_mode);
        throw CannotUse(verb, what, path, SystemReason(error));
    }
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        throw NotAFile(verb, what, path, status.st_mode);
    }
    return file;
}

Exception CannotWrite(const char* what, const QString& path, const QString& reason)
{
    return CannotUse("写入", what, path, reason);
}

QString FollowToFile(const char* verb, const char* what, const QString& path)
{
    // As many as the system follows.
    constexpr int MostLinks = 40;
    QString file = path;
    for (int links = 0;; ++links) {
        struct stat status = {};
        if (lstat(QFile::encodeName(file).constData(), &status) != 0) {
            const int error = errno;
            if (error == ENOENT && links == 0)
                return {};
            if (error == ENOENT) {
                throw Exception(Format("无法%s%s“%s”：它是链接，所指的“%s”不存在。请让那个位置可用（例如接上它所在的"
                                       "磁盘），或改用其他数据目录。",
                                       verb, what, path, file));
            }
            throw CannotUse(verb, what, path, SystemReason(error));
        }
        if (!S_ISLNK(status.st_mode)) {
            if (!S_ISREG(status.st_mode))
                throw NotAFile(verb, what, file, status.st_mode);
            return file;
        }
        if (links == MostLinks)
            throw CannotUse(verb, what, path, SystemReason(ELOOP));
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t size = readlink(QFile::encodeName(file).constData(), target.data(), target.size());
        if (size < 0)
            throw CannotUse(verb, what, path, SystemReason(errno));
        target.truncate(size);
        const QString next = QFile::decodeName(target);
        file = QDir::isAbsolutePath(next) ? next : QFileInfo(file).path() + '/' + next;
    }
}

} // namespace refhost
