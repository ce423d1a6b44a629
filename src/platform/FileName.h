#pragma once

#include <QString>

/// In UTF-8 bytes. File systems take 255, of which the temporary name that a file is written under needs 7.
inline constexpr int MaxFileNameBytes = 248;

/// A text as a part of a file name: what no name may hold becomes "_", and it is cut to that many UTF-8 bytes.
QString FileNamePart(const QString& text, qsizetype maxBytes);

/// True when something of that name is there: a file, a folder, or a link, even one that leads nowhere.
bool IsTaken(const QString& path);
