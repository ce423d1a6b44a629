#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

/// A real disk of that many bytes, which can fill up: a tmpfs, mounted on a new folder while it lives. It is mounted in
/// a mount namespace of this thread's own, so that nothing stays mounted if the test dies. A machine that refuses it
/// leaves `refusal` with the reason, for the test to skip with.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        static const QString own = OwnNamespace();
        refusal = own;
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (refusal.isEmpty() &&
            mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData()) != 0)
            refusal = QString("cannot mount a tmpfs: %1").arg(std::strerror(errno));
        m_mounted = refusal.isEmpty();
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    Q_DISABLE_COPY_MOVE(SmallDisk)

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    /// Writes a file that leaves only that many bytes of the disk free, or none.
    void Fill(const QString& name, qint64 left) const
    {
        struct statvfs disk = {};
        statvfs(QFile::encodeName(path()).constData(), &disk);
        const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        QFile file(filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(std::max<qint64>(free - left, 0), 'x'));
    }

    QString refusal;

private:
    static QString OwnNamespace()
    {
        if (unshare(CLONE_NEWNS) != 0)
            return QString("cannot make a mount namespace: %1").arg(std::strerror(errno));
        // Or the mounts would show in the namespace that the test was started in.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QString("cannot keep mounts to this namespace: %1").arg(std::strerror(errno));
        return {};
    }

    const QTemporaryDir m_folder;
    bool m_mounted = false;
};
