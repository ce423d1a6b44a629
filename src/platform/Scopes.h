#pragma once

#include <QCursor>
#include <QGuiApplication>

/// Says whether some scope is inside a section that must not be entered twice.
class Guard
{
public:
    bool IsLocked() const { return m_locks > 0; }

private:
    friend class GuardLocker;
    int m_locks = 0;
};

class GuardLocker
{
public:
    explicit GuardLocker(Guard& guard) : m_guard(guard) { ++m_guard.m_locks; }
    ~GuardLocker() { --m_guard.m_locks; }
    Q_DISABLE_COPY_MOVE(GuardLocker)

private:
    Guard& m_guard;
};

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(WaitCursor)
};
