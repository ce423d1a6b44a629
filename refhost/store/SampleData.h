#pragma once

#include "refhost/store/Books.h"

namespace refhost {

/// The ids of the sample enterprises, named for what each shows in the working month.
enum SampleAgent {
    FourReportsAgent = 1, ///< all four reports to generate; its history shows every kind of correction row
    LargeAgent,           ///< generated, with rows for several pages
    WrongIncomeAgent,     ///< its generation fails
    ToBeRefusedAgent,     ///< generated; the tax office will refuse it
    RefusedAgent,         ///< refused already
    MediaAgent,           ///< declares by media file, and waits for the feedback file
    AwaitingAgent,        ///< sent over the network
    DeclaredAgent,        ///< four accepted reports: unpaid, paid, without tax, and being invalidated
    ApprovedAgent,        ///< generated, but below its approved tax
    IncompleteStaffAgent, ///< its personnel check fails
    DepartmentAgent,      ///< nothing entered yet; declares under another department than before
    NoTaxAgent,           ///< nothing entered yet; its wages bear no tax
    PlainAgent,           ///< nothing entered yet, like every further enterprise
};

inline constexpr int DefaultEnterprises = PlainAgent;

/// Invents that many enterprises with six months of history. The working month is the month before now. `wrote` is
/// told of each file that the samples write, once it is whole.
void FillWithSamples(Books& books, int enterprises, const std::function<void(const QString& path)>& wrote = {});

} // namespace refhost
