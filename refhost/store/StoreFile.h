#pragma once

#include <QDir>

namespace refhost {

/// The data folder, made if need be, once it is known that no other host uses it and that files can be made in it.
/// It serves this one alone while the object lives: a second host is refused before it changes anything there, and
/// the system lets go of the folder when this process ends, however it ends. Throws with the reason.
class DataFolder : public QDir
{
public:
    explicit DataFolder(const QString& path);
    ~DataFolder();
    Q_DISABLE_COPY_MOVE(DataFolder)

private:
    int m_lock = -1;
};

/// The path of the folder's store, checked to be sound. Without one, a store is made there with that many sample
/// enterprises; in a folder that this host holds as its `DataFolder`, only a whole one ever lies at the path. A
/// damaged one is left as it is, and is a failure, as is one that another program holds for longer than the busy
/// timeout, one that the user may not read, and one whose interrupted write the user may not undo; each with its
/// reason.
QString PrepareStore(const QDir& dataFolder, int enterprises);

} // namespace refhost
