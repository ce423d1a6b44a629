#pragma once

#include <QStringList>

namespace refhost {

/// What a start makes in the data folder, noted as it is made, and taken away again, the last first, when the start
/// fails: so that a refused start leaves the folder as it found it. Only what the start made is noted, never what was
/// there before it, and a folder is taken away only when it is empty again.
class MadeAtStart
{
public:
    MadeAtStart() = default;
    /// Takes away what was noted, unless the start was kept.
    ~MadeAtStart();
    Q_DISABLE_COPY_MOVE(MadeAtStart)

    /// Before a file or folder is made at the path: notes it only when nothing lies there yet, not even a link.
    void Making(const QString& path);
    /// A file or folder that the start has made where nothing was.
    void Made(const QString& path) { m_paths += path; }
    /// Gives what was noted, and the lock, to the record of the start as a whole, which takes it away with the rest.
    void HandTo(MadeAtStart& whole);
    /// Keeps the lock on the data folder, a descriptor of its lock, for as long as what was noted may still be taken
    /// away: so that no other host takes the folder before that is done.
    void HoldLock(int lock);
    /// The start has succeeded: what it made stays.
    void Keep();

private:
    QStringList m_paths;
    int m_lock = -1;
};

} // namespace refhost
