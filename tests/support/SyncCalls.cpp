/*
 * Runs a routine on a thread of its own and catches its sync and rename calls in the kernel,
 * through a seccomp filter that reports to a listener descriptor. The worker installs the filter
 * on itself and passes the listener to the calling thread, which stays outside the filter. For
 * each caught call, the calling thread notes its name and path, asks `answer`, and lets the call
 * go on or fail. The worker stands still in the call until then, so the calls are recorded before
 * they take effect.
 */
#include "tests/support/SyncCalls.h"

#include <QFile>

#include <filesystem>
#include <future>
#include <system_error>
#include <thread>

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__)
constexpr __u32 Architecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 Architecture = AUDIT_ARCH_AARCH64;
#else
#error "SyncCalls knows the system calls of this architecture only by another name"
#endif

// Positions count from 0 as in the system call: renameat takes the new name's folder as argument 2
// and the new name as 3. Plain rename has no folder argument, and some architectures lack the call
// altogether. The variants share one name, so a test need not know which the library uses.
const struct Watched {
    long number;
    const char* name;
    int descriptor; // the argument that names the file, or its folder
    int path;       // the argument with the new name, or -1
} WatchedCalls[] = {
    {SYS_fsync, "fsync", 0, -1},    {SYS_fdatasync, "fdatasync", 0, -1},
#ifdef SYS_rename
    {SYS_rename, "rename", -1, 1},
#endif
    {SYS_renameat, "rename", 2, 3}, {SYS_renameat2, "rename", 2, 3},
};

// Reads errno, so nothing that could change it may come between the failed call and this one.
[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

QString PathOf(int descriptor)
{
    // The overload with an error code does not throw; a descriptor that cannot be resolved gives
    // an empty path.
    std::error_code error;
    return QString::fromStdString(
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error).string());
}

// The routine shares this process's memory and its open files, so both can be read here.
SyncCalls::Call Describe(const seccomp_notif& request)
{
    // The search finds an entry because the filter reports only numbers from this same table.
    const auto& watched = *std::ranges::find(WatchedCalls, long(request.data.nr), &Watched::number);
    // Arguments arrive as raw 64-bit values. The casts to int at the uses bring back the sign of a
    // descriptor such as AT_FDCWD, which is negative.
    const auto argument = [&](int index) { return request.data.args[index]; };
    if (watched.path < 0)
        return {watched.name, PathOf(int(argument(watched.descriptor)))};
    QString path = QFile::decodeName(reinterpret_cast<const char*>(argument(watched.path)));
    // A relative name is completed from its folder's descriptor: "b" in a folder open as /tmp/a
    // becomes /tmp/a/b. With AT_FDCWD it stays relative to the working directory.
    if (watched.descriptor >= 0 && int(argument(watched.descriptor)) != AT_FDCWD && !path.startsWith('/'))
        path = PathOf(int(argument(watched.descriptor))) + '/' + path;
    return {watched.name, path};
}

int InstallFilter()
{
    // Call numbers differ between architectures, so that is checked first. A match jumps over the
    // next statement; anything else is allowed unseen.
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Architecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Each pair tests one number: a match runs into the notification, a mismatch skips it and goes
    // on to the next pair. A call that matches none reaches the final allow.
    for (const Watched& watched : WatchedCalls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(watched.number), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Without a thread-wide flag, the filter holds only the calling thread.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return int(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
}

} // namespace

std::vector<SyncCalls::Call> SyncCalls::Of(const std::function<void()>& routine, const Answer& answer)
{
    // Wakes the loop below when the routine has ended, even if it made no watched call.
    const int ended = eventfd(0, EFD_CLOEXEC);
    if (ended < 0)
        Fail("eventfd");
    std::promise<int> listenerMade;
    std::exception_ptr failure;
    std::thread worker([&] {
        const int listener = InstallFilter();
        const int error = errno;
        // errno belongs to its thread, so a failure crosses over as a negative number, which no
        // descriptor can be.
        listenerMade.set_value(listener < 0 ? -error : listener);
        if (listener >= 0) {
            try {
                routine();
            } catch (...) {
                // An exception that left the thread would end the process, so it is kept and
                // thrown again in the caller.
                failure = std::current_exception();
            }
        }
        eventfd_write(ended, 1);
    });
    const int listener = listenerMade.get_future().get();

    std::vector<Call> calls;
    // Without a listener the loop is skipped, and the error is raised after the join.
    for (pollfd events[] = {{listener, POLLIN, 0}, {ended, POLLIN, 0}}; listener >= 0;) {
        if (poll(events, 2, -1) < 0 && errno != EINTR)
            break;
        if (events[0].revents & POLLIN) {
            // The kernel refuses a request structure that is not zeroed.
            seccomp_notif request{};
            if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
                continue; // the call was given up meanwhile
            calls.push_back(Describe(request));
            // `answer` gives a positive errno value, or 0 to let the call happen. With EIO, which
            // is 5, the response carries -5: the call is not carried out, and the routine sees it
            // fail with EIO. The continue flag is accepted only with an error of 0.
            const int error = answer ? answer(calls.back()) : 0;
            seccomp_notif_resp response{};
            response.id = request.id;
            response.error = -error;
            response.flags = error == 0 ? SECCOMP_USER_NOTIF_FLAG_CONTINUE : 0;
            ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
        } else if (events[1].revents & POLLIN) {
            break; // every call of the routine has been answered, since each waits for its answer
        }
    }
    // The join comes before `ended` is closed and `failure` is read, as the worker uses both.
    worker.join();
    close(ended);
    if (listener < 0) {
        errno = -listener;
        Fail("seccomp");
    }
    close(listener);
    if (failure)
        std::rethrow_exception(failure);
    return calls;
}
