#pragma once

#include <QString>

#include <sys/types.h>

namespace refhost {

/// What the system's error number means, in the user's words whatever the process's locale; for a number that a
/// start seldom meets, a plain text that still gives it.
QString SystemReason(int error);

/// The kind of file that a mode from `stat` is, such as "文件夹" or "命名管道".
QString KindOfFile(mode_t mode);

} // namespace refhost
