#pragma once

#include <QString>

namespace refhost {

/// Writes the file whole or not at all, making its folder if need be. Throws with the reason.
void WriteWholeFile(const QString& path, const QByteArray& content);

/// Throws with the reason when the file cannot be read or is larger than `limit` bytes.
QByteArray ReadWholeFile(const QString& path, qint64 limit);

} // namespace refhost
