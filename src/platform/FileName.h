#pragma once

#include <QString>

/// In UTF-8 bytes, for the names that the program makes itself; file systems take 255.
inline constexpr int MaxFileNameBytes = 248;

/// A text as a part of a file name: what no name may hold becomes "_", and it is cut to that many UTF-8 bytes.
QString FileNamePart(const QString& text, qsizetype maxBytes);

/// True when something of that name is there: a file, a folder, or a link, even one that leads nowhere.
bool IsTaken(const QString& path);
