#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QStringList>

/// The names, sizes and digests of what lies in the folder, hidden files included; a folder within it by its name.
inline QStringList FolderContents(const QDir& folder)
{
    QStringList contents;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir()) {
            contents += entry.fileName() + '/';
            continue;
        }
        QFile file(entry.filePath());
        QCryptographicHash digest(QCryptographicHash::Sha1);
        contents +=
            QString("%1 %2 %3")
                .arg(entry.fileName())
                .arg(entry.size())
                .arg(file.open(QIODevice::ReadOnly) && digest.addData(&file) ? digest.result().toHex() : "unreadable");
    }
    return contents;
}
