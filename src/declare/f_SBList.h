#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"

/// The declarations that the screens work on: the host's own, or in merge mode fresh copies of its "SB0603"
/// declarations with the "SB0636" and "SB0611" of the same month folded in.
class TSBListProvider
{
public:
    static Ref<IDeclareInfos> GetSBList();
    /// Those whose data are to be generated.
    static Ref<IDeclareInfos> GetBuildList();

private:
    static Ref<IDeclareInfos> GetSB0603List();
    static Ref<IDeclareInfos> GetMergedList();
    static Ref<IDeclareInfos> GetMergedBuildList();
    static void MergeDeclare(const Ref<IDeclareInfo>& source, const Ref<IDeclareInfo>& target);
};
