#pragma once

#include "host/interfaces/f_PLCLQYYWIntf.h"
#include "refhost/services/Host.h"

namespace refhost {

/// Takes the withholding report of the working month through the batch steps, by network only. An agent belongs to
/// - generating, while it has earlier wages to copy and none in the month;
/// - declaring, while its report can be sent, which a refused one can;
/// - feedback, while a report sent by network has no answer;
/// - report output, once its report is accepted.
class BatchService : public TInterfacedObject<IPLCLDQYYWK>
{
public:
    explicit BatchService(Host& host) : m_host(host), m_books(host.books) {}

    /// One agent is done too quickly to report on.
    void SetProgress(const Ref<IProgressView>&) override {}
    /// Each agent is read when it is tested.
    void BeginLoad() override { m_outcome = {}; }
    int CheckKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode) override;
    int ProcessKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode, int fromImport) override;
    Ref<IPLCLStepResult> GetFKResult() override { return StepResult(); }
    Ref<IPLCLStepResult> GetBGSCResult() override { return StepResult(); }
    Ref<IPLCLStepResult> GetSBResult() override { return StepResult(); }
    Ref<IPLCLStepResult> GetBBResult() override { return StepResult(); }
    Ref<IPLCLDQYYWLJ> GetLastResult() override;

    /// Of the agent that was last tested or processed.
    struct Outcome {
        int code = PLCLRESULT_SUCCESS;
        QString message;
        Ref<IDeclareInfo> declaration;
        Money income;
        Money payable;
        int personTimes = 0;
        QString sourceMonth;
    };

private:
    Ref<IPLCLStepResult> StepResult() const;
    DeclarationKey KeyOf(const Ref<IKjywrInfo>& agent);
    void Describe(const Books::Records& covered);
    /// Gives the message of a success, and throws that of a failure.
    QString Process(const Ref<IKjywrInfo>& agent, TQYMode mode);
    QString GenerateFromImport(const Ref<IKjywrInfo>& agent);

    Host& m_host;
    Books& m_books;
    Outcome m_outcome;
};

} // namespace refhost
