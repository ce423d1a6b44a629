/*
 * Fills the host's books with enterprises, opens the batch screen on them and presses its buttons
 * as a user would. Enterprises have to be added before OpenAndTickAll, and the screen must be open
 * before Grid or Export is used. The path helpers then find what a run has written.
 */
#include "tests/batch/output/OutputScreen.h"

#include "refhost/services/Managers.h"
#include "tests/support/Replies.h"

using namespace refhost;

namespace {

const QString FileNameStart = "扣缴个人所得税报告表_202611_";

} // namespace

IncomeRow OutputScreen::Row(int number)
{
    IncomeRow row{{IdentityCard, Format("00%dX", number), Format("金马%d", number)}, WorkingMonth, WagesItem};
    if (number == 2)
        row.taxpayer = {Passport, "P2", "约翰", "John"};
    for (int amount = 0; amount < AmountCount; ++amount)
        row.amounts[amount] = Yuan(number * 1000 + amount * 10 + 0.25);
    // Has to follow the loop, which has just put an ordinary amount in this place.
    row.amounts[SL] = Yuan(0.03);
    row.remark = Format("注%d", number);
    return row;
}

void OutputScreen::AddEnterprise(const QString& name, int rows, bool specialIndustry)
{
    const DeclarationKey key{++m_enterprises, WorkingMonth};
    host.books.AddAgent({key.agentId, Format("0%d", key.agentId), name, specialIndustry});
    std::vector<IncomeRow> income;
    for (int number = 1; number <= rows; ++number)
        income.push_back(Row(number));
    host.books.EnterIncome(key, income);
    // Saved even with 0 rows, so that such a report is empty and not missing.
    host.books.Save({.key = key, .state = SBSTATE_PAID, .feedbackResult = FKRESULT_SUCCESS});
}

void OutputScreen::OpenAndTickAll()
{
    host.services->Set<IKjywrInfoManager>(Make<AgentManager>(host.books));
    screen = host.Open(BatchScreen);
    host.Settle();
    Click(Child(Child(screen, "frame_vstBGSC"), "chkAll"));
    ASSERT_EQ(Grid()->CheckedCount(), m_enterprises);
    // Drops what opening the screen recorded, so that tests count from here.
    host.usageEvents.clear();
    host.waitTexts.clear();
}

TVirtualStringTree* OutputScreen::Grid()
{
    return Child<TVirtualStringTree>(Child(screen, "frame_vstBGSC"), "vstQYDataBase");
}

void OutputScreen::Export(const QString& into)
{
    // Must exist before the click, because the dialog opens and is answered within it.
    const Replies user({[&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "请选择导出路径");
        ChooseFile(dialog, into);
    }});
    Click(Child(screen, "btnPLExport"));
}

QString OutputScreen::ExportPath(const QString& name) const
{
    return ExportFolder().filePath(FileNameStart + name + ".xls");
}

QStringList OutputScreen::Exported() const
{
    return ExportFolder()
        .entryList(QDir::Files, QDir::Name)
        .replaceInStrings(FileNameStart, "")
        .replaceInStrings(".xls", "");
}

QStringList OutputScreen::PrintedPaths() const
{
    QStringList paths;
    for (const QFileInfo& file : QDir(host.dataFolder.filePath("prints")).entryInfoList(QDir::Files))
        paths += file.filePath();
    return paths;
}

void OutputScreen::RemoveTemplate(const QString& name)
{
    const QDir originals(host.TemplateFolder());
    host.appPath = host.dataFolder.filePath("𠮷/");
    QDir().mkpath(host.TemplateFolder());
    // On a second call both folders are the same. QFile::copy refuses an existing target, so
    // nothing changes here and templates removed earlier stay removed.
    for (const QString& file : originals.entryList(QDir::Files))
        QFile::copy(originals.filePath(file), host.TemplateFolder() + file);
    QFile::remove(host.TemplateFolder() + name);
}
