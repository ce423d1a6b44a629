#pragma once

#include <QDir>

namespace refhost {

/// The data folder, made if need be, once it is known that files can be made in it. Throws with the reason.
QDir WritableFolder(const QString& path);

/// The path of the folder's store, checked to be sound. Without one, a store is made there with that many sample
/// enterprises. A damaged one is left as it is, and is a failure, as is one that another program holds for longer
/// than the busy timeout.
QString PrepareStore(const QDir& dataFolder, int enterprises);

} // namespace refhost
