#pragma once

#include "platform/Exception.h"

#include <QString>

#include <sys/types.h>

namespace refhost {

/// Why the effective user may not read (`R_OK`) or write (`W_OK`) the file or folder; empty when it may. Asked without
/// opening it, since closing a file lets go of the locks that this process's connections hold on it.
QString AccessProblem(const QString& path, int mode);

/// Why a file cannot be made in the folder; empty when one can: what each file that the host makes there needs.
QString MakeFileProblem(const QString& folder);

/// The refusal of a file or folder of the data folder that the user may not use: which one, the reason, and what to
/// do. `verb` is what was refused: "读取", "写入", "打开" or "创建".
Exception CannotUse(const char* verb, const char* what, const QString& path, const QString& reason);

/// `CannotUse` for writing.
Exception CannotWrite(const char* what, const QString& path, const QString& reason);

/// The refusal of a file that is no plain file, such as a folder or a fifo, and so cannot be used as one; with the kind
/// of file that `stat` gave in `mode`.
Exception NotAFile(const char* verb, const char* what, const QString& path, mode_t mode);

/// Opens the file with the flags of `open`, as the start will use it, but never waits as a fifo or a device would make
/// it: the descriptor, for the caller to close, or -1 with `errno` `ENOENT` when nothing is there. A file that cannot
/// be opened so, or is no plain file, is refused in the manner of `CannotUse`, with the reason.
int OpenAsPlainFile(const char* verb, const char* what, const QString& path, int flags);

/// The path of the plain file that the path leads to once its links are followed, as opening it would follow them: the
/// path itself when it is no link, and an empty text when nothing lies there at all. A link that leads nowhere, such as
/// onto a disk that is not there, or that cannot be followed, and a file that is not a plain one, are refused in the
/// manner of `CannotUse`, with the reason.
QString FollowToFile(const char* verb, const char* what, const QString& path);

} // namespace refhost
