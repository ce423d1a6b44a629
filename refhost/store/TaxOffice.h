#pragma once

#include "refhost/objects/Records.h"

#include <vector>

// The simulated tax office. Its rules are fixed:
// - it refuses a declaration with a taxpayer whose document number begins with "VOID", and accepts any other;
// - it has debited an accepted declaration by the next time it is asked;
// - it grants every invalidation.
namespace refhost {

/// What the tax office is sent of one declaration.
struct Submission {
    QString month;
    QString reportCode;
    int serial = 0;
    Money payable;
    std::vector<TaxpayerRecord> taxpayers;
};

struct Verdict {
    QString month;
    QString reportCode;
    int serial = 0;
    bool accepted = false;
    /// Its parts are separated by ",".
    QString message;
};

Verdict Judge(const Submission& submission);

/// Reads a media declaration and writes its feedback file, as the tax office's counter would.
void AnswerMediaFile(const QString& declarationFile, const QString& feedbackFile);

} // namespace refhost
