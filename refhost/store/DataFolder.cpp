#include "refhost/store/DataFolder.h"

#include "refhost/store/Files.h"
#include "refhost/store/StartFiles.h"
#include "refhost/store/SystemReason.h"

#include "platform/Text.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace refhost {

namespace {

// Makes the folder and those above it that are missing, naming in a refusal the one that stops it: a folder on the way
// that the user may not enter, something on the way that is no folder, or the folder in which the next cannot be made.
// The folders that it makes are noted in `made`.
void MakeFolders(const QString& path, MadeAtStart& made)
{
    QStringList missing;
    QString existing = path;
    struct stat status = {};
    int firstError = 0;
    while (stat(QFile::encodeName(existing).constData(), &status) != 0) {
        const int error = errno;
        const QString above = QFileInfo(existing).path();
        if ((error != ENOENT && error != ENOTDIR && error != EACCES) || above == existing)
            throw CannotUse("打开", "数据目录", path, SystemReason(error));
        if (firstError == 0)
            firstError = error;
        missing.prepend(existing);
        existing = above;
    }
    // Whatever lies below it is hidden from the user.
    if (firstError == EACCES) {
        throw Exception(Format("无法打开数据目录“%s”：当前用户不能进入它所在的文件夹“%s”。"
                               "请让当前用户可以进入那个文件夹，或改用其他数据目录。",
                               path, existing));
    }
    if (!S_ISDIR(status.st_mode)) {
        throw Exception(Format("无法打开数据目录“%s”：“%s”是%s，不是文件夹。请改用其他数据目录。", path, existing,
                               KindOfFile(status.st_mode)));
    }
    for (const QString& folder : missing) {
        if (mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
            made.Made(folder);
        } else if (errno != EEXIST) {
            const int error = errno;
            const QString above = QFileInfo(folder).path();
            const QString problem = WritePermissionProblem(above);
            throw Exception(Format("无法在文件夹“%s”中创建数据目录“%s”：%s。请让当前用户可以写入那个文件夹，"
                                   "或改用其他数据目录。",
                                   above, path, problem.isEmpty() ? SystemReason(error) : problem));
        }
    }
}

} // namespace

// The lock is on the folder itself, so that it needs no file, and is an flock, which the system drops with the last
// descriptor of the process that holds it.
DataFolder::DataFolder(const QString& path, MadeAtStart* made) : QDir(QDir(path).absolutePath())
{
    const QByteArray name = QFile::encodeName(this->path());
    MadeAtStart folders; // taken away again if this fails
    MakeFolders(this->path(), folders);
    m_lock = open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock < 0)
        throw CannotUse("打开", "数据目录", this->path(), SystemReason(errno));
    if (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        close(m_lock);
        if (reason == EWOULDBLOCK) {
            folders.Keep(); // the host that took the lock first uses them, even those that this one made
            throw Exception(Format("数据目录“%s”正被另一个运行中的本程序使用。请先关闭那个程序，或改用其他数据目录。",
                                   this->path()));
        }
        throw Exception(Format("无法锁定数据目录“%s”：%s。请改用其他数据目录。", this->path(), SystemReason(reason)));
    }
    folders.HoldLock(m_lock);
    if (made)
        folders.HandTo(*made);
    else
        folders.Keep();
    if (const QString problem = MakeFileProblem(this->path()); !problem.isEmpty()) {
        close(m_lock);
        throw CannotWrite("数据目录", this->path(), problem);
    }
}

DataFolder::~DataFolder()
{
    close(m_lock);
}

} // namespace refhost
