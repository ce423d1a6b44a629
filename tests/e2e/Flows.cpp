/*
 * Builds the table of user flows that the failing host tests run through. Small factories such as
 * OpenFor, Choose and TickAndPress return steps, functions that act on a Stage, and MainFlows puts
 * them together with a counter that tells how often the work was done and the text that announces
 * success. A step looks up its widgets when it runs and not when it is made, because every round
 * has a new stage and a screen may have been reopened. Several steps also ask whether the screen
 * is busy, as they may be repeated in the middle of a wait.
 */
#include "tests/e2e/Flows.h"

#include "tests/support/Documents.h"
#include "tests/support/Replies.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>

using namespace refhost;

void Stage::Open(const ScreenEntry& entry)
{
    // The pointer is replaced on each opening, so the steps find the newest screen through it.
    screen = host.Open(entry);
    host.Settle();
}

QString Stage::Shown() const
{
    // Joins both places where an outcome can appear, so a flow's success text need not say which
    // one it means.
    QString text = host.messages.join('\n');
    for (const TestHost::Result& result : host.results)
        text += '\n' + result.text;
    return text;
}

namespace {

using Step = std::function<void(Stage&)>;

constexpr char LastMonth[] = "202610";

int FileCount(const Stage& stage, const QString& pattern)
{
    int count = 0;
    // Calling next() is what moves the iterator on; without it hasNext() would stay true and the
    // loop would not end.
    for (QDirIterator file(stage.host.dataFolder.path(), {pattern}, QDir::Files, QDirIterator::Subdirectories);
         file.hasNext(); file.next())
        ++count;
    return count;
}

Step Reopen(const ScreenEntry& entry)
{
    // The entry is kept by reference, so it has to outlive the step; the flows pass the named
    // screen entries.
    return [&entry](Stage& stage) {
        // Closes whatever is open, so that the act always loads a new screen, also when it is
        // repeated after a failure.
        for (TForm* form : Application->Forms())
            stage.host.Close(form);
        stage.Open(entry);
    };
}

Step OpenFor(int agentId, const ScreenEntry& entry, const char* month = WorkingMonth)
{
    return [=, &entry](Stage& stage) {
        stage.host.settings.sendInterval = 0;
        stage.host.SwitchAgent(agentId);
        stage.host.SwitchMonth(month);
        stage.Open(entry);
        stage.host.SwitchMonth(WorkingMonth); // so that a correction has a month to switch to
    };
}

// A busy screen opens no menu, so then the entry is triggered as it would be in a menu that was already open.
Step Choose(const char* button, const char* entry)
{
    return [=](Stage& stage) {
        auto* action = Child<QAction>(stage.screen, entry);
        // The action is triggered directly, so the second press reaches the screen's handler even
        // with its button disabled.
        if (stage.Form()->IsBusy())
            return action->trigger();
        // After opening or a failure the button may be enabled only a little later, and a click
        // before that would do nothing.
        EXPECT_TRUE(WaitFor([&] { return Child(stage.screen, button)->isEnabled(); }));
        ClickMenu(Child(stage.screen, button), action->text());
    };
}

Step ClickPicture(QPoint place)
{
    return [place](Stage& stage) {
        auto* grid = Child<TVirtualStringTree>(stage.screen, "VSTInfoList");
        // The image is thrown away; taking it makes the grid paint itself before the cell is
        // clicked.
        grid->grab();
        ClickCell(grid, 0, 8, place);
    };
}

Step Press(const char* name)
{
    return [name](Stage& stage) {
        // Passes over the press only when a busy screen has hidden the button. On an idle screen a
        // hidden button is not excused.
        if (QWidget* button = Child(stage.screen, name); button->isVisible() || !stage.Form()->IsBusy())
            Click(button);
    };
}

Step OpenBatchAt(const char* stepPicture)
{
    return [stepPicture](Stage& stage) {
        stage.Open(BatchScreen);
        Click(Child(stage.screen, stepPicture));
    };
}

// A failure may have reloaded the grid, or emptied it, so the row is looked for anew each time.
Step TickAndPress(const char* frame, const char* stepPicture, int agentId, const char* button)
{
    // On a busy screen the rows are left alone and only the button is pressed, which is the second
    // press during a wait.
    return [=](Stage& stage) {
        auto* grid = Child<TVirtualStringTree>(Child(stage.screen, frame), "vstQYDataBase");
        if (!stage.Form()->IsBusy()) {
            if (!grid->isVisible() || grid->RootNodeCount() == 0) {
                // Going to another step and back again makes the screen show and fill the grid
                // anew.
                Click(Child(stage.screen, "imgFK"));
                Click(Child(stage.screen, stepPicture));
            }
            const int row = int(ColumnTexts(grid, 1).indexOf(stage.host.books.FindAgent(agentId).code));
            // A click turns the tick over, so a row still ticked from an earlier try must not be
            // clicked again.
            if (!grid->Node(row).Checked())
                ClickCell(grid, row, 0);
        }
        // Has to live until the press is over. The folder chosen is the one FileCount searches for
        // the exported files.
        const Replies folderDialog({[&](QWidget* dialog) { ChooseFile(dialog, stage.host.dataFolder.path()); }});
        Press(button)(stage);
    };
}

void PrepareImport(Stage& stage)
{
    // Written once and shared by all rounds; the folder is static too, because it deletes its
    // contents when it goes.
    static const QTemporaryDir folder;
    static const QString workbook = WriteDividends(folder.path(), "(13, 1000)");
    stage.host.fileToOpen = workbook;
    OpenBatchAt("imgPLDR")(stage);
}

// The items go with the screen, so it is the reading that is counted.
int Imports(Stage& stage)
{
    return int(stage.host.progressTexts.count("正在读取文件"));
}

std::function<int(Stage&)> Processed(int agentId)
{
    return [agentId](Stage& stage) { return int(stage.batchService->processed.count(agentId)); };
}

std::function<int(Stage&)> ProgressTexts(const char* text)
{
    // Counts the entries that contain the text, so progress texts with further details count as
    // well.
    return [text](Stage& stage) { return int(stage.host.progressTexts.filter(text).size()); };
}

DeclarationRecord LastMonths(Stage& stage)
{
    return stage.host.Stored(FourReportsAgent, REPORT_SB0603, LastMonth);
}

} // namespace

// Every counter must give 0 after the flow's preparation and 1 after one undisturbed act, as the
// tests check both. Where repeating the act could go unnoticed in the stored data, the counter
// reads progress texts or the batch service's list instead.
std::vector<Flow> MainFlows()
{
    const auto nothing = [](Stage&) {};
    const auto hasMonths = [](Stage& stage) {
        // IsOpen comes first, since a screen that was closed has no child to look up. The result
        // is 0 or 1, however many months are listed.
        return int(stage.IsOpen() && Child<QComboBox>(stage.screen, "cbbZZSBYF")->count() > 0);
    };
    const auto hasEnterprises = [](Stage& stage) {
        return int(stage.IsOpen() && Child<TVirtualStringTree>(stage.screen, "vstQYDataBase")->RootNodeCount() > 0);
    };
    return {
        {"OpenDeclare", nothing, Reopen(DeclareScreen),
         [](Stage& stage) { return int(!stage.host.Stored(FourReportsAgent).needsBuild); },
         "\n扣缴所得税报告表生成成功", Choose("btnFSSB", "mniWLSB")},
        {"OpenCorrect", nothing, Reopen(CorrectScreen), hasMonths, nullptr, nullptr},
        {"OpenBatch", nothing, Reopen(BatchScreen), hasEnterprises, nullptr, Press("btnSure")},
        {"Send", OpenFor(LargeAgent, DeclareScreen), Choose("btnFSSB", "mniWLSB"), ProgressTexts("正在向模拟税局申报"),
         "已发送"},
        {"Feedback", OpenFor(AwaitingAgent, DeclareScreen), Choose("btnHQFK", "mniWLFK"), ProgressTexts("正在获取"),
         "申报成功"},
        {"Correct", OpenFor(FourReportsAgent, CorrectScreen, LastMonth), ClickPicture({-30, 0}),
         [](Stage& stage) { return int(LastMonths(stage).IsUnsent()); }, "填写”功能"},
        {"Invalidate", OpenFor(FourReportsAgent, CorrectScreen, LastMonth), ClickPicture({30, 0}),
         [](Stage& stage) { return int(LastMonths(stage).invalidating); }, "已向局端发起作废请求"},
        {"Import", PrepareImport, Press("btnImport"), Imports, "已导入1家企业"},
        {"BatchGenerate", OpenBatchAt("imgBB"), TickAndPress("frame_vstSCBB", "imgBB", PlainAgent, "btnSure"),
         Processed(PlainAgent), "成功1家"},
        {"BatchDeclare", OpenBatchAt("imgSB"), TickAndPress("frame_vstSB", "imgSB", LargeAgent, "btnSure"),
         Processed(LargeAgent)},
        {"BatchFeedback", OpenBatchAt("imgFK"), TickAndPress("frame_vstFK", "imgFK", AwaitingAgent, "btnSure"),
         Processed(AwaitingAgent), "申报成功1家"},
        {"Export", OpenBatchAt("imgBGSCBtn"), TickAndPress("frame_vstBGSC", "imgBGSCBtn", DeclaredAgent, "btnPLExport"),
         [](Stage& stage) { return FileCount(stage, "*.xls"); }, "共导出1份"},
        {"Print", OpenBatchAt("imgBGSCBtn"), TickAndPress("frame_vstBGSC", "imgBGSCBtn", DeclaredAgent, "btnPLPrint"),
         [](Stage& stage) { return FileCount(stage, "*.pdf"); }, "保存为PDF文件"},
    };
}

std::vector<Flow> FlowsThatWait()
{
    std::vector<Flow> flows = MainFlows();
    // Flows such as OpenCorrect, which set the last field to nullptr, have nothing to press during
    // a wait and are left out.
    std::erase_if(flows, [](const Flow& flow) { return !flow.pressAgain; });
    return flows;
}
