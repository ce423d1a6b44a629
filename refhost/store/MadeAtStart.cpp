#include "refhost/store/MadeAtStart.h"

#include <QFile>

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace refhost {

void MadeAtStart::Making(const QString& path)
{
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)
        m_paths += path;
}

// A duplicate shares the lock, which the system drops only with the last descriptor of it.
void MadeAtStart::HoldLock(int lock)
{
    if (m_lock < 0)
        m_lock = fcntl(lock, F_DUPFD_CLOEXEC, 0);
}

void MadeAtStart::Keep()
{
    m_paths.clear();
    if (m_lock >= 0)
        close(std::exchange(m_lock, -1));
}

void MadeAtStart::HandTo(MadeAtStart& whole)
{
    whole.m_paths += m_paths;
    m_paths.clear();
    if (whole.m_lock < 0)
        whole.m_lock = std::exchange(m_lock, -1);
}

// Nothing could be done about a file that cannot be taken away: the start's refusal is what the user reads. A folder
// into which something else has come since stays.
MadeAtStart::~MadeAtStart()
{
    for (auto path = m_paths.crbegin(); path != m_paths.crend(); ++path) {
        const QByteArray name = QFile::encodeName(*path);
        struct stat status = {};
        if (lstat(name.constData(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            rmdir(name.constData());
        else
            unlink(name.constData());
    }
    if (m_lock >= 0)
        close(m_lock);
}

} // namespace refhost
