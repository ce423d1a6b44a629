#pragma once

#include "host/interfaces/f_BaseVarIntf.h"
#include "host/interfaces/f_DeclareInfoIntf.h"

/// The declaration context of the current withholding agent.
class ISBInfo : public Extends<IBaseGlobalVar>
{
public:
    static constexpr InterfaceId IID{"{B88D78E5-4778-4F46-A6F5-DC1F1CDA4FAC}"};

    /// The current income month.
    virtual QString GetSDYF() = 0;
    /// The working month, whose data cannot be revoked.
    virtual QString GetCurSDYF() = 0;
    /// The agent's declarations as they stand now. Each screen picks its months from them.
    virtual Ref<IDeclareInfos> GetSBList() = 0;
    /// Those whose data are to be generated.
    virtual Ref<IDeclareInfos> GetBuildList() = 0;
    /// A new, empty list.
    virtual Ref<IDeclareInfos> NewSBList() = 0;
    /// The months that have declarations, formatted, one per line.
    virtual QString GetSDYFListText(const QString& format, bool newestFirst) = 0;
    /// Reads the context again; called after data were generated.
    virtual void Refresh() = 0;
    /// That month's declarations of all agents; the module passes -1 for the agent. A batch run asks after each
    /// row, so this must be cheap.
    virtual Ref<IDeclareInfos> GetSBListOfSDYF(const QString& month, int kjywrId) = 0;
};
