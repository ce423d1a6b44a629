/*
 * Works the import view of the batch screen through its controls, then checks the texts shown, the
 * items that the host holds and the reports stored. Each test starts in that view with a fresh
 * host. Import takes pairs of agent id and amount, writes them to a document and presses the
 * import button. The host collects messages, questions, results and log lines, and a test that
 * causes a log line must take it out before TearDown looks.
 */
#include "host/f_BusinessIntf.h"
#include "refhost/services/Managers.h"
#include "tests/batch/BatchFixture.h"
#include "tests/support/Documents.h"

#include <QCheckBox>

using namespace refhost;

namespace {

class BatchImport : public BatchFixture
{
protected:
    BatchImport()
    {
        // The screen must be open first, because Press looks its button up there.
        Open();
        Press("imgPLDR");
    }

    void Import(const QString& payments)
    {
        // The file is named before the press, as the import gets it from the host.
        host.fileToOpen = WriteDividends(host.dataFolder.path(), payments);
        Press("btnImport");
    }

    TVirtualStringTree* Imports() const { return Child<TVirtualStringTree>(screen, "vstPLDR"); }
    static int HostItems() { return GetPLDRManager()->GetItems()->GetCount(); }
};

// Each view of the generate step shows its own grid, commands and texts, and a tab to the other.
TEST_F(BatchImport, EachViewShowsItsOwnGridCommandsAndTexts)
{
    // Visible names come in the order of this list, whatever their place on screen, followed by
    // the two texts.
    const auto shown = [&] {
        QStringList names;
        for (const char* name :
             {"imgFZLS", "imgPLDR", "vstQYDataBase", "vstPLDR", "lblDownLoad", "btnImport", "btnDelete"}) {
            if (Child(screen, name)->isVisible())
                names += name;
        }
        return names.join(' ') + '|' + Label("lbl3") + '|' + Label("lbl1");
    };
    const QString importing =
        "imgFZLS vstPLDR lblDownLoad btnImport btnDelete|请批量导入多个企业\"利息股息红利所得\"数据。|"
        "适用于每月数据有变化的企业进行批量导入。";
    EXPECT_EQ(shown(), importing);
    Press("imgFZLS");
    EXPECT_EQ(shown(), "imgPLDR vstQYDataBase|请选择从最近历史月份复制生成本月“正常工资薪金(含外籍)”的企业|"
                       "适用于无工资变化的企业进行批量处理。");
    // The way back is tested as well, to catch a control that the other view hides and nothing
    // shows again.
    Press("imgPLDR");
    EXPECT_EQ(shown(), importing);
}

TEST_F(BatchImport, TakesCopiedImportedAndRefusedEnterprisesThroughAllSteps)
{
    Import("(13, 1234.5)");
    Press("chkImportAll");
    Press("imgFZLS");
    Tick({NoTaxAgent, DepartmentAgent});
    // Ticked are one item and two enterprises to copy, out of one item and three such enterprises.
    EXPECT_EQ(Label("lblTotal"), "3/4");
    Run();
    EXPECT_EQ(host.progressTexts.last(), "正在处理第1家企业的批量导入信息，共1家企业");
    EXPECT_TRUE(host.results.back().text.startsWith("生成报表结果汇总信息，成功3家，失败0家"));
    EXPECT_TRUE(host.results.back().text.contains("示例长河餐饮有限公司[利息股息红利所得]数据处理如下："));
    // An item that was processed leaves the host's list.
    EXPECT_EQ(HostItems(), 0);

    ASSERT_EQ(Step(), QYSTEP_SB);
    EXPECT_EQ(Badges(), "1 7 1 1"); // the imported enterprise's wages can still be copied
    // One enterprise without tax and six with tax make up the 7 in the second badge.
    EXPECT_EQ(Label("lblSK0") + Label("lblSK"), "1户税款为06户有税款");
    Tick({ToBeRefusedAgent, DepartmentAgent, NoTaxAgent, PlainAgent});
    Run();

    ASSERT_EQ(Step(), QYSTEP_FK);
    // Four of the 7 were sent: 7 - 4 = 3 stay, and the third badge goes from 1 to 5.
    EXPECT_EQ(Badges(), "1 3 5 1");
    TickAll();
    Run();
    EXPECT_TRUE(host.results.back().text.startsWith("获取反馈结果汇总信息，申报成功4家，申报失败1家"));

    ASSERT_EQ(Step(), QYSTEP_BGSC);
    // Of those 5, four were accepted and one refused. The last badge goes from 1 to 5, and the
    // refused one returns to the second: 3 + 1 = 4.
    EXPECT_EQ(Badges(), "1 4 0 5");
    EXPECT_EQ(Agents(Grid()), (QList<int>{AwaitingAgent, DeclaredAgent, DepartmentAgent, NoTaxAgent, PlainAgent}));
    // A fifth of the imported 1234.5.
    EXPECT_EQ(Grid()->Text(RowOf(PlainAgent), 4), "246.90");

    EXPECT_EQ(host.Stored(PlainAgent).state, SBSTATE_DECLARED_UNPAID);
    EXPECT_EQ(host.Stored(PlainAgent).income, Yuan(1234.5));
    EXPECT_EQ(host.Stored(PlainAgent).incomeItems, QStringList{DividendsItem});
    EXPECT_EQ(host.Stored(DepartmentAgent).payable, host.Stored(DepartmentAgent, REPORT_SB0603, "202610").payable);
    EXPECT_EQ(host.Stored(NoTaxAgent).state, SBSTATE_NO_PAYMENT);
    EXPECT_EQ(host.Stored(ToBeRefusedAgent).state, SBSTATE_REFUSED);
    // Not ticked in any step, so it must remain unsent.
    EXPECT_EQ(host.Stored(LargeAgent).state, SBSTATE_NOT_SENT);
    EXPECT_EQ(host.messages + host.questions, QStringList());
}

TEST_F(BatchImport, ListsSortsAndDeletesItems)
{
    Import("(13, 9), (2, 1234.5), (12, 10)");
    EXPECT_EQ(host.results.at(0).caption, "结果");
    // Rows are listed by agent, 2, 12 and 13, and not in the order of the document.
    EXPECT_EQ(ColumnTexts(Imports(), 3), (QStringList{"1234.5", "10", "9"}));
    // The badge counts enterprises and the total counts rows. Agents 12 and 13 can be copied and
    // are imported too, so three items and three enterprises to copy make 6 rows but only 4
    // enterprises.
    EXPECT_EQ(Label("lblBB"), "4");
    EXPECT_EQ(Label("lblTotal"), "0/6");

    // A file that is no import document brings a message and leaves the items alone; deleting with
    // nothing ticked brings the other.
    host.fileToOpen = host.dataFolder.filePath("settings.ini");
    Press("btnImport");
    Press("btnDelete");
    EXPECT_TRUE(host.messages.at(0).startsWith("没有导入任何数据"));
    EXPECT_EQ(host.messages.at(1), "请选择需删除的导入数据。");

    // Sorted upwards by amount, row 0 is agent 13 with 9, where agent 2 stood before. The deletion
    // has to follow the item and not the row number.
    ClickHeader(Imports(), 3);
    ClickCell(Imports(), 0, CheckColumn);
    EXPECT_FALSE(Child<QCheckBox>(screen, "chkImportAll")->isChecked());
    // The first answer refuses, so all 3 items stay; the second agrees and leaves 2.
    host.answers = {false, true};
    for (const int left : {3, 2}) {
        Press("btnDelete");
        EXPECT_EQ(HostItems(), left);
    }
    // The list is back in agent order after the deletion: by amount, agent 12 with 10 would come
    // before agent 2 with 1234.5.
    EXPECT_EQ(Agents(Imports()), (QList<int>{LargeAgent, NoTaxAgent}));

    QTest::keyClick(Child(screen, "chkImportAll"), Qt::Key_Space);
    Press("btnDelete");
    EXPECT_EQ(Label("lblTotal"), "0/3");
    EXPECT_TRUE(Child<QCheckBox>(screen, "chkImportAll")->isChecked());

    Press("lblDownLoad");
    // The path follows the full-width colon in the message, and section takes everything behind
    // the first one.
    EXPECT_TRUE(QFile::exists(host.messages.last().section("：", 1)));
}

// The items belong to the generate step: the others neither count nor run them.
TEST_F(BatchImport, CountsItsItemsOnlyInTheGenerateStep)
{
    Import("(13, 9), (2, 1234.5), (12, 10)");
    Press("chkImportAll");
    EXPECT_EQ(Label("lblTotal"), "3/6");
    Press("imgSB");
    EXPECT_EQ(Label("lblTotal"), "0/4");
    // The three ticked items do not count as a choice here, so the run is refused.
    Run();
    EXPECT_EQ(host.messages, QStringList{"请选中一家企业进行操作"});
    EXPECT_EQ(service->processed, QList<int>());
    // The ticks are still there after the change of step.
    Press("imgBB");
    EXPECT_EQ(Label("lblTotal"), "3/6");
}

TEST_F(BatchImport, SortsItsFiguresAsNumbers)
{
    QString payments = "(2, 1234.5), (12, 10), (12, 1), (11, 50000), (13, 9)";
    for (int row = 0; row < 10; ++row)
        payments += ", (13, 0.5)";
    Import(payments);
    // Payments to one agent share a row, and this column counts them: agent 13 has one of 9 and
    // ten of 0.5, which makes 11. As text, 11 would sort before 2.
    EXPECT_EQ(ColumnTexts(Imports(), 5), (QStringList{"1", "1", "2", "11"}));
    for (const int column : {3, 4, 5})
        ExpectSortedAsNumbers(Imports(), column);
}

TEST_F(BatchImport, ItemsThatAreNotProcessedStayAndSoDoesTheStep)
{
    Import("(7, 100), (11, 100), (12, 100), (13, 100)");
    Press("chkImportAll");

    // One is declared already, one is unknown by now, one's item has gone, and for one the host fails.
    host.books.database.Run("DELETE FROM agents WHERE id = ?", {DepartmentAgent});
    // Set after the deletion, so that the run asks a manager made from the changed books.
    host.services->Set<IKjywrInfoManager>(Make<AgentManager>(host.books));
    const Ref<IPLDRItems> items = GetPLDRManager()->GetItems();
    // Index 2 among the agents 7, 11, 12 and 13 is 12, which leaves three items to fail.
    items->Remove(items->GetItem(2));
    service->beforeProcess = [](int) { throw Exception("磁盘已满"); };
    Run();

    const QString summary = host.results.back().text;
    for (const char* part : {"成功0家，失败3家", "已经申报", "企业示例晨光制造有限公司数据不存在。", "磁盘已满"})
        EXPECT_TRUE(summary.contains(part)) << part;
    // Only the host's own failure is logged. Taking the line out empties the log for TearDown.
    EXPECT_EQ(std::exchange(host.log, {}), QStringList{"[TEnterpriseMgrBB.BuildPLDRData]磁盘已满"});
    EXPECT_EQ(Agents(Imports()), (QList<int>{AwaitingAgent, DepartmentAgent, PlainAgent}));
    EXPECT_EQ(Step(), QYSTEP_BB);
}

TEST_F(BatchImport, ItsControlsDoNothingDuringARun)
{
    Import("(12, 100), (13, 100)");
    Press("chkImportAll");
    // Called while the run is under way, so the presses below hit the controls in the middle of
    // it.
    host.whileWaiting = [&] {
        Imports()->grab(); // paints the rows whose items the run has removed
        for (const char* control : {"btnDelete", "btnImport", "lblDownLoad"})
            Press(control);
    };
    Run();
    EXPECT_EQ(service->processed, (QList<int>{NoTaxAgent, PlainAgent}));
    EXPECT_EQ(host.messages + host.questions, QStringList());
    // One result comes from the import and one from the run; the presses in between add none.
    EXPECT_EQ(host.results.size(), 2);
}

TEST_F(BatchImport, AsksOnceBeforeItemsAreLost)
{
    Import("(13, 100)");
    // One answer for each of three ways to close: the button, the host's query and the host
    // closing the screen. The two refusals keep it open, and the third lets it go together with
    // the items.
    host.answers = {false, false, true};
    Press("btnClose");
    EXPECT_EQ(SendWindowMessage(screen->Handle(), WM_HOST_QUERYCLOSE), QUERYCLOSE_REFUSED);
    EXPECT_FALSE(screen->IsClosed());
    host.Close(screen);
    EXPECT_EQ(host.questions, QStringList(3, "退出个税批量处理后导入信息将会丢失，是否退出？"));
    EXPECT_EQ(HostItems(), 0);
}

} // namespace
