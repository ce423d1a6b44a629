#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_KjywrIntf.h"
#include "host/interfaces/f_UIIntf.h"

#include <cstdint>

/// The batch steps: generate reports, declare, fetch feedback, report output.
enum TQYMode : std::uint8_t { QYMODE_BB, QYMODE_SB, QYMODE_FK, QYMODE_BGSC };

inline constexpr int PLCLRESULT_SUCCESS = 0;
inline constexpr int PLCLRESULT_FAILED = -1;

/// The figures of one agent in one batch step. In the generate step they are those of the wages that would be
/// copied.
class IPLCLStepResult : public Extends<IInterface>
{
public:
    /// In the feedback step the feedback message, its parts separated by ",".
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// The agent's declaration, in the declare and feedback steps.
    virtual Ref<IDeclareInfo> GetDeclareInfo() = 0;
    /// The income total.
    virtual Money GetSRE() = 0;
    /// The actual tax payable.
    virtual Money GetSJYNSE() = 0;
    /// The person-times.
    virtual int GetNSRRC() = 0;
    /// In the generate step the month that would be copied, as it is to be shown.
    virtual QString GetSourceSDYF() = 0;
};

/// The outcome of one agent's step.
class IPLCLDQYYWLJ : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{9AA63D75-BDA2-4C5D-B5B6-708868C33F23}"};

    /// The message for the run's log.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// `PLCLRESULT_SUCCESS` or `PLCLRESULT_FAILED`; any other value counts neither way.
    virtual int GetResultCode() = 0;
    /// Called for every agent when the feedback step tests them again.
    virtual void SetProgress(const Ref<IProgressView>& progress) = 0;
    /// The agent's declaration of the batch month, or none.
    virtual Ref<IDeclareInfo> GetDeclareInfo() = 0;
};

/// Decides which agents belong to a batch step, and processes them. The result operations describe the agent that
/// was last tested or processed, and are never empty.
class IPLCLDQYYWK : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{9D306466-A4B7-4675-9DC6-5055008C508D}"};

    /// Called before each test; empty before a list's first run.
    virtual void SetProgress(const Ref<IProgressView>& progress) = 0;
    /// Called once before the agents are tested for a step.
    virtual void BeginLoad() = 0;
    /// 0 when the agent belongs to the step.
    virtual int CheckKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode) = 0;
    /// 0 when the agent was processed. With `fromImport` 1 the generate step works from its imported item.
    virtual int ProcessKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode, int fromImport) = 0;
    /// The figures of the feedback step.
    virtual Ref<IPLCLStepResult> GetFKResult() = 0;
    /// The figures of the report-output step.
    virtual Ref<IPLCLStepResult> GetBGSCResult() = 0;
    /// The figures of the declare step.
    virtual Ref<IPLCLStepResult> GetSBResult() = 0;
    /// The figures of the generate step.
    virtual Ref<IPLCLStepResult> GetBBResult() = 0;
    /// The outcome of the last call.
    virtual Ref<IPLCLDQYYWLJ> GetLastResult() = 0;
};
