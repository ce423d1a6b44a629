/*
 * Drives the batch service for one enterprise and one mode at a time, then reads the stored
 * declarations to see what the call left behind. CheckKjywr comes before the getters that show
 * what would be processed; ProcessKjywr does the work and answers 0 when done and -1 when it
 * refuses or fails. Each test runs on a fixture of its own.
 */
#include "host/f_BusinessIntf.h"
#include "tests/support/TestHost.h"

using namespace refhost;

namespace {

class HostBatch : public testing::Test
{
protected:
    static Ref<IKjywrInfo> Agent(int id) { return GetKjywrInfoManager()->GetKjywrList()->FindById(id); }
    int Process(int agentId, TQYMode mode) { return service->ProcessKjywr(Agent(agentId), mode, 0); }

    // Declared before the service, so that the host is there when the service is fetched and goes
    // only after that reference is released.
    TestHost host;
    Ref<IPLCLDQYYWK> service = GetPLCLDQYYWK();
};

TEST_F(HostBatch, CopiesTheLatestWagesAndNeverOverThoseEntered)
{
    // With October gone, the copy has to reach back over the gap to September.
    host.books.database.Run("DELETE FROM kjsdsbgb WHERE kjywrid = ? AND sdyf = '202610'", {PlainAgent});
    const DeclarationRecord source = host.Stored(PlainAgent, REPORT_SB0603, "202609");
    ASSERT_EQ(service->CheckKjywr(Agent(PlainAgent), QYMODE_BB), 0);
    const Ref<IPLCLStepResult> shown = service->GetBBResult();
    EXPECT_EQ(shown->GetSourceSDYF(), "2026年09月");

    EXPECT_EQ(Process(PlainAgent, QYMODE_BB), 0);
    const DeclarationRecord copy = host.Stored(PlainAgent);
    EXPECT_TRUE(copy.CanSend());
    const auto figures = std::tuple(source.income, source.payable, source.taxpayers);
    EXPECT_EQ(std::tuple(copy.income, copy.payable, copy.taxpayers), figures);
    EXPECT_EQ(std::tuple(shown->GetSRE(), shown->GetSJYNSE(), shown->GetNSRRC()), figures);

    // PlainAgent is refused now because the call above has given it this month's report.
    // FourReportsAgent keeps its entered income, still waiting to be generated.
    for (const int agentId : {PlainAgent, FourReportsAgent, AwaitingAgent})
        EXPECT_EQ(Process(agentId, QYMODE_BB), -1);
    EXPECT_TRUE(host.Stored(FourReportsAgent).needsBuild);
}

TEST_F(HostBatch, AFailedGenerationLeavesNothing)
{
    host.books.AddTaxpayer(PlainAgent, {.documentNumber = "1", .name = "新员工", .staffNumber = "99"});
    EXPECT_EQ(Process(PlainAgent, QYMODE_BB), -1);
    EXPECT_FALSE(host.books.Find({PlainAgent, WorkingMonth}));
    EXPECT_TRUE(host.books.Rows({PlainAgent, WorkingMonth}).empty());
}

TEST_F(HostBatch, LeavesMediaDeclarationsAlone)
{
    EXPECT_EQ(Process(MediaAgent, QYMODE_FK), -1);
    host.books.RevokeMedia({{MediaAgent, WorkingMonth}});
    // The revoked declaration is unsent again, so this refusal does not come from a send still
    // awaiting its answer.
    EXPECT_EQ(Process(MediaAgent, QYMODE_SB), -1);
    EXPECT_EQ(host.Stored(MediaAgent).state, SBSTATE_NOT_SENT);
}

TEST_F(HostBatch, ShowsInMergeModeAllThatItWillSend)
{
    host.settings.mergeMode = true;
    Money payable;
    for (const char* reportCode : {REPORT_SB0603, REPORT_SB0611, REPORT_SB0636}) {
        host.books.Generate({FourReportsAgent, WorkingMonth, reportCode});
        payable += host.Stored(FourReportsAgent, reportCode).payable;
    }
    ASSERT_EQ(service->CheckKjywr(Agent(FourReportsAgent), QYMODE_SB), 0);
    EXPECT_EQ(service->GetSBResult()->GetSJYNSE(), payable);
    EXPECT_EQ(Process(FourReportsAgent, QYMODE_SB), 0);
    // The last of the three reports is checked, as a send of the first alone would leave it
    // unsent.
    EXPECT_EQ(host.Stored(FourReportsAgent, REPORT_SB0636).state, SBSTATE_NO_FEEDBACK);
}

TEST_F(HostBatch, KeepsTheMonthsListUpToDate)
{
    const auto stateOf = [](int agentId, const QString& month = WorkingMonth) {
        const Ref<IDeclareInfos> list = GetSBInfo()->GetSBListOfSDYF(month, -1);
        const int index = list->IndexOfKjywr(agentId);
        return index < 0 ? "none" : list->GetItem(index)->GetStateText();
    };
    EXPECT_EQ(stateOf(PlainAgent), "none");
    Process(PlainAgent, QYMODE_BB);
    EXPECT_EQ(stateOf(PlainAgent), "未报送");
    Process(PlainAgent, QYMODE_SB);
    // Taken away through the books and not through the service, so the list has to follow changes
    // made elsewhere too.
    host.books.RevokeData({LargeAgent, WorkingMonth});
    EXPECT_EQ(stateOf(PlainAgent), "未反馈");
    EXPECT_EQ(stateOf(LargeAgent), "none");
    EXPECT_EQ(stateOf(RefusedAgent), "申报失败");
    EXPECT_EQ(stateOf(RefusedAgent, "202610"), "已扣款");
}

} // namespace
