#pragma once

#include <QString>

namespace refhost {

/// Writes the file whole or not at all, making its folder if need be, and syncs it and its name to the disk. A file
/// written over keeps its mode, and when root writes it its owner and group; one that `WritePermissionProblem` finds
/// is refused. Throws with the reason.
void WriteWholeFile(const QString& path, const QByteArray& content);

/// Writes a new file whole or not at all, as `WriteWholeFile` does, but only where nothing of that name is there, not
/// even a link that leads nowhere: one that is there, or comes meanwhile, is never replaced, and the writing is then
/// refused with its name. Throws with the reason.
void WriteNewFile(const QString& path, const QByteArray& content);

/// Gives the file a new name, but only where nothing has that name yet, not even a link: 0, or the errno, which is
/// `EEXIST` when something has.
int RenameToNewName(const QString& from, const QString& to);

/// `stem` and `extension`, with a number between them if a file of that name exists.
QString UnusedPath(const QString& stem, const QString& extension);

/// Why the permissions of the file or folder keep this process from writing it, in the user's words; empty when
/// they do not.
QString WritePermissionProblem(const QString& path);

/// True when some program holds the file open.
bool IsOpenElsewhere(const QString& path);

/// Throws with the reason when the file cannot be read or is larger than `limit` bytes.
QByteArray ReadWholeFile(const QString& path, qint64 limit);

} // namespace refhost
