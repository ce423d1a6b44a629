#include "refhost/store/Files.h"

#include "platform/Exception.h"
#include "platform/FileName.h"
#include "platform/Text.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <filesystem>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace refhost {

namespace {

// A new file of that name beside the place, made for writing, and never one that was there.
QString OpenNewFileBeside(const QString& path, QFile& file, QFileDevice::Permissions permissions)
{
    static const QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + '.';
        for (int letter = 0; letter < 6; ++letter)
            name += letters[QRandomGenerator::global()->bounded(int(letters.size()))];
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissions))
            return name;
        if (!IsTaken(name))
            break;
    }
    throw Exception(Format("无法写入文件“%s”：%s", path, file.errorString()));
}

} // namespace

void WriteWholeFile(const QString& path, const QByteArray& content)
{
    const QFileInfo place(path);
    place.dir().mkpath(".");
    // Written beside its place and then renamed onto it, which replaces a link there rather than its target, and
    // leaves the place as it was when the writing fails.
    const bool isFile = place.isFile() && !place.isSymLink();
    if (isFile && !place.isWritable())
        throw Exception(Format("无法写入文件“%s”：文件是只读的。", path));
    constexpr auto Usual = QFileDevice::Permissions(0x6666); // as the process's mask lets a new file have
    QFile file;
    const QString written = OpenNewFileBeside(path, file, isFile ? place.permissions() : Usual);
    auto removeWritten = qScopeGuard([&] { QFile::remove(written); });
    const bool whole = file.write(content) == content.size() && file.flush() && fsync(file.handle()) == 0;
    const QString reason = file.errorString();
    file.close();
    if (!whole)
        throw Exception(Format("无法写入文件“%s”：%s", path, reason));
    if (isFile)
        file.setPermissions(place.permissions());
    std::error_code error;
    std::filesystem::rename(QFileInfo(written).filesystemFilePath(), place.filesystemFilePath(), error);
    if (error)
        throw Exception(Format("无法写入文件“%s”：%s", path, QString::fromStdString(error.message())));
    removeWritten.dismiss();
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
