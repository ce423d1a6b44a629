#include "refhost/store/Files.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <QDir>
#include <QSaveFile>

namespace refhost {

void WriteWholeFile(const QString& path, const QByteArray& content)
{
    QFileInfo(path).dir().mkpath(".");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw Exception(Format("无法写入文件“%s”：%s", path, file.errorString()));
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
