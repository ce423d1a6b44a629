#pragma once

#include <QString>

#include <functional>
#include <vector>

/// The calls by which a routine makes a file's content and name last: each sync and rename, in order, with the file
/// that it was for. The routine runs on a thread of its own, whose calls of that kind wait until this process has
/// looked at them and let them be done, or made them fail.
class SyncCalls
{
public:
    struct Call {
        QString name; // "fsync", "fdatasync" or "rename"
        QString path; // the file or folder synced, or the new name
    };
    /// The error that the call is to fail with instead of being done, or 0.
    using Answer = std::function<int(const Call& call)>;

    /// Throws on what `routine` threw, once it has ended.
    static std::vector<Call> Of(const std::function<void()>& routine, const Answer& answer = {});
};
