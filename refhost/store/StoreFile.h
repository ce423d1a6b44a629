#pragma once

#include "refhost/store/MadeAtStart.h"

#include <QDir>

namespace refhost {

/// The path of the folder's store, checked to be sound. Without one, a store is made there with that many sample
/// enterprises; in a folder that this host holds as its `DataFolder`, only a whole one ever lies at the path. A
/// damaged one is left as it is, and is a failure, as is one that another program holds for longer than the busy
/// timeout, one that the user may not read, one that the user may not write with the files beside it, and one whose
/// interrupted write the user may not undo; each with its reason, and before anything there is changed. A store that
/// is a link is looked at, with the files beside it and its folder, at the link's end; a link that leads nowhere is
/// refused. So is a file beside the store that is a link or no plain file, and, where a store is to be made, one that
/// holds something of an earlier store, which SQLite would take into the new one. A store that is not sound with the
/// log beside it, which may be of another copy of it, is refused naming that log, as is an empty one beside a log or a
/// journal that holds something; and a store whose path, with its links followed, is longer than SQLite opens. A store
/// that it makes is noted in `made`, with what its samples wrote; a store that it fails to make leaves nothing behind.
QString PrepareStore(const QDir& dataFolder, int enterprises, MadeAtStart* made = nullptr);

} // namespace refhost
