#pragma once

#include "refhost/store/MadeAtStart.h"

#include <QDir>

namespace refhost {

/// The data folder, made if need be, once it is known that no other host uses it and that files can be made in it.
/// It serves this one alone while the object lives: a second host is refused before it changes anything there, and
/// the system lets go of the folder when this process ends, however it ends. Throws with the reason. The folders that
/// it makes are noted in `made`.
class DataFolder : public QDir
{
public:
    explicit DataFolder(const QString& path, MadeAtStart* made = nullptr);
    ~DataFolder();
    Q_DISABLE_COPY_MOVE(DataFolder)

private:
    int m_lock = -1;
};

} // namespace refhost
