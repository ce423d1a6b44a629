#include "refhost/store/Files.h"

#include "platform/Exception.h"
#include "platform/FileName.h"
#include "platform/Text.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>

namespace refhost {

void WriteWholeFile(const QString& path, const QByteArray& content)
{
    const QFileInfo place(path);
    place.dir().mkpath(".");
    // The file takes the place of a link there, which would otherwise have its target written, wherever that lies.
    if (place.isSymLink() && !QFile::remove(path))
        throw Exception(Format("无法写入文件“%s”：它是一个链接，且无法删除。", path));
    QSaveFile file(path);
    // The commit flushes too, but does not notice when that fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush() || !file.commit())
        throw Exception(Format("无法写入文件“%s”：%s", path, file.errorString()));
}

QString UnusedPath(const QString& stem, const QString& extension)
{
    QString path = stem + extension;
    for (int number = 2; IsTaken(path); ++number)
        path = Format("%s (%d)%s", stem, number, extension);
    return path;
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
