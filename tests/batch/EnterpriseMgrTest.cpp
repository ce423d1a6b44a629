/*
 * Tests the enterprise lists behind the steps without opening the screen. A list loads its
 * enterprises through the batch service installed in the host, processes them one at a time and
 * reports the results when ShowSummary is called. Results gather in the list between these calls,
 * so the order of processing and summarising matters, and the host's settings and declarations
 * show what is kept outside the list.
 */
#include "batch/f_EnterpriseMgr.h"
#include "host/f_BusinessIntf.h"
#include "tests/batch/WatchedBatchService.h"

using namespace refhost;

namespace {

const QString Separator = QString(56, '=') + "\r\n";

class StepList : public testing::Test
{
protected:
    TestHost host;
    Ref<WatchedBatchService> service = WatchedBatchService::Install(host);
};

TEST_F(StepList, TellsWhetherALoadChangedItsLength)
{
    TEnterpriseMgrBB list;
    list.RequestReload();
    EXPECT_FALSE(list.IsReady());
    EXPECT_EQ(list.TakeResultStatus(), -1);

    list.SetAutoLoad(true);
    // The first load takes the list from empty to filled and gives 0. The second finds the same
    // length and gives -999.
    for (const int status : {0, -999}) {
        list.RequestReload();
        EXPECT_EQ(list.TakeResultStatus(), status);
    }
    EXPECT_EQ(list.ProcessEnterprise(LargeAgent, true), 0); // not listed
    EXPECT_EQ(list.ProcessEnterprise(PlainAgent, false), 0);
    EXPECT_EQ(service->processed, QList<int>());
    EXPECT_EQ(list.TakeResultStatus(), -999);
    EXPECT_TRUE(list.IsReady());
}

TEST_F(StepList, RemembersChecksAndThePeriod)
{
    GetUserConfig()->WriteValue("QYPLSCBB", QString::number(DepartmentAgent), "1");
    // Only the stored text "1" counts as checked, so "true" leaves the second enterprise
    // unchecked.
    GetUserConfig()->WriteValue("QYPLSCBB", QString::number(NoTaxAgent), "true");
    {
        TEnterpriseMgrBB list;
        list.LoadEnterprises();
        EXPECT_TRUE(list.GetInfo(0).Checked);
        EXPECT_FALSE(list.GetInfo(1).Checked);
        list.ProcessEnterprise(DepartmentAgent, false);
    }
    // Read after the list is gone: every listed enterprise has its check stored as "0", including
    // the one that began as "1".
    for (const int agentId : {DepartmentAgent, NoTaxAgent, PlainAgent})
        EXPECT_EQ(host.UserSetting("QYPLSCBB", QString::number(agentId), {}), "0");
    EXPECT_EQ(host.UserSetting("QYPLSDYF", "SBInfoSDYF", {}), WorkingMonth);
}

TEST_F(StepList, SummarisesADeclareRunOnlyWhenSomethingFailed)
{
    TEnterpriseMgrSB list;
    list.LoadEnterprises();
    EXPECT_EQ(list.ProcessEnterprise(LargeAgent, true), 0);
    list.ShowSummary();
    EXPECT_TRUE(host.results.empty());

    // The first call has already sent the declaration, so the second one is refused. The summary
    // holds both results, because the earlier ShowSummary showed nothing and dropped nothing.
    EXPECT_EQ(list.ProcessEnterprise(LargeAgent, true), -1);
    list.ShowSummary();
    const QString heading = "示例长河制造有限公司数据处理如下：\r\n";
    EXPECT_EQ(host.results.at(0).text, "申报结果汇总信息，成功1家，失败1家\r\n" + Separator + heading +
                                           "已发送至模拟税局，请稍后获取反馈。\r\n" + Separator + heading +
                                           "该企业的申报状态已经改变，本次未作处理。\r\n" + Separator);
    EXPECT_EQ(host.results.at(0).caption + host.results.at(0).buttons, "申报结果保存;关闭");
}

TEST_F(StepList, RecountsFeedbackWithoutTheUndecided)
{
    const auto leaveUndecided = [&](int agentId) {
        DeclarationRecord declaration = host.Stored(agentId);
        declaration.feedbackResult = FKRESULT_PENDING;
        host.books.Save(declaration);
    };
    for (const int agentId : {LargeAgent, ToBeRefusedAgent, RefusedAgent, ApprovedAgent})
        host.books.SendByNetwork({{agentId, WorkingMonth}});
    TEnterpriseMgrFK list;
    list.LoadEnterprises();
    list.ShowSummary();
    EXPECT_TRUE(host.results.empty());

    leaveUndecided(LargeAgent);
    for (const int agentId : {ToBeRefusedAgent, RefusedAgent, AwaitingAgent})
        list.ProcessEnterprise(agentId, true);
    list.ShowSummary();
    EXPECT_TRUE(host.results.at(0).text.startsWith("获取反馈结果汇总信息，申报成功1家，申报失败2家\r\n"));
    EXPECT_TRUE(host.results.at(0).text.contains("：\r\n模拟税局：申报失败\r\n纳税人[测试乙]"));
    // Five were listed and three processed, so LargeAgent and ApprovedAgent remain. The fail count
    // of 1 is ApprovedAgent, listed and not pending: it drops to 0 below, once that result is
    // pending too.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetSuccessCount(), 2); // with DeclaredAgent
    EXPECT_EQ(list.GetFailCount(), 1);

    leaveUndecided(ApprovedAgent);
    list.ShowSummary();
    EXPECT_EQ(list.GetFailCount(), 0);
}

} // namespace
