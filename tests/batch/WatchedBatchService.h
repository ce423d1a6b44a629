#pragma once

#include "refhost/services/BatchService.h"
#include "tests/support/TestHost.h"

/// The reference host's batch service, with a record of its work and hooks for going wrong.
class WatchedBatchService : public refhost::BatchService
{
public:
    static Ref<WatchedBatchService> Install(TestHost& host)
    {
        const auto service = Make<WatchedBatchService>(host);
        host.services->Set<IPLCLDQYYWK>(service);
        return service;
    }
    using BatchService::BatchService;

    /// The ids of the agents that it was asked to process.
    QList<int> processed;
    std::function<void(int agentId)> beforeProcess;
    /// May overrule whether the agent belongs to the step.
    std::function<void(int agentId, TQYMode mode, bool& belongs)> afterCheck;

    int CheckKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode) override
    {
        bool belongs = BatchService::CheckKjywr(agent, mode) == 0;
        if (afterCheck)
            afterCheck(agent->GetKjywrId(), mode, belongs);
        return belongs ? 0 : 1;
    }

    int ProcessKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode, int fromImport) override
    {
        if (beforeProcess)
            beforeProcess(agent->GetKjywrId());
        processed += agent->GetKjywrId();
        return BatchService::ProcessKjywr(agent, mode, fromImport);
    }
};
