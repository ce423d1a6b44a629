#pragma once

#include "refhost/store/TaxOffice.h"

// A media file is one line with its kind and the SHA-256 of the rest, then JSON. The sum finds damage, not forgery.
namespace refhost {

struct MediaDeclaration {
    /// Names the store and the agent; the feedback repeats it.
    QString sender;
    /// Tells the send apart from every other, even from one of the same serials that a store put back from a copy
    /// made; the feedback repeats it. Empty in the files of the sends that were made before sends had it.
    QString send;
    std::vector<Submission> submissions;
};

struct MediaFeedback {
    QString sender;
    QString send;
    std::vector<Verdict> verdicts;
};

/// These write a new file, and refuse with its name where something is there already.
void WriteMediaFile(const QString& path, const MediaDeclaration& declaration);
void WriteMediaFile(const QString& path, const MediaFeedback& feedback);

// These throw a message for the user when the file is of another kind or damaged.
MediaDeclaration ReadMediaDeclaration(const QString& path);
MediaFeedback ReadMediaFeedback(const QString& path);

} // namespace refhost
