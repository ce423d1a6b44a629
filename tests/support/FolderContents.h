#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

/// What lies in the folder, hidden and special files and links that lead nowhere included: each entry's name, kind,
/// mode, owner and group, and then a file's size and digest, or a link's target. A folder within it is not entered, and
/// nothing but a plain file is opened, so that a fifo holds up no one.
inline QStringList FolderContents(const QDir& folder)
{
    QStringList contents;
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = folder.filePath(name);
        struct stat status = {};
        if (lstat(QFile::encodeName(path).constData(), &status) != 0) {
            contents += name + " gone";
            continue;
        }
        QString entry =
            QString("%1 %2 %3:%4").arg(name).arg(status.st_mode, 0, 8).arg(status.st_uid).arg(status.st_gid);
        if (S_ISLNK(status.st_mode)) {
            QByteArray target(status.st_size + 1, '\0');
            const ssize_t size = readlink(QFile::encodeName(path).constData(), target.data(), target.size());
            entry += " -> " + QFile::decodeName(target.left(size < 0 ? 0 : size));
        } else if (S_ISREG(status.st_mode)) {
            QFile file(path);
            QCryptographicHash digest(QCryptographicHash::Sha1);
            entry += QString(" %1 %2")
                         .arg(status.st_size)
                         .arg(file.open(QIODevice::ReadOnly) && digest.addData(&file) ? digest.result().toHex()
                                                                                      : "unreadable");
        }
        contents += entry;
    }
    return contents;
}
