#include "refhost/store/MadeAtStart.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace refhost {

void MadeAtStart::Making(const QString& path)
{
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)
        m_paths += path;
}

void MadeAtStart::HandTo(MadeAtStart& whole)
{
    whole.m_paths += m_paths;
    m_paths.clear();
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
}

} // namespace refhost
