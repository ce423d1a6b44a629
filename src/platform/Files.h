#pragma once

#include <QString>

/// The longest file name that common file systems take, in UTF-8 bytes.
inline constexpr int MaxFileNameBytes = 255;

/// A text as a part of a file name: what no name may hold becomes "_", and it is cut to that many UTF-8 bytes.
QString FileNamePart(const QString& text, qsizetype maxBytes);

/// Writes or replaces a file. When that fails it throws the reason, and an older file stays as it was.
void WriteWholeFile(const QString& path, const QByteArray& content);
