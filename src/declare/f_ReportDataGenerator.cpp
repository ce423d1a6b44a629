/*
 * Has the host generate the declarations of the current income month one by one and shows a single
 * result text at the end. LoadData fills List and BuildTaxData works it off, so LoadData comes
 * first; what succeeds leaves List, and a second BuildTaxData retries just the failures. Outside
 * merge mode a declaration takes one generate step and one complete step, while in merge mode it
 * stands for up to three host reports generated in turn. Failure texts travel on the declaration
 * itself: RecordFailure stores them as its build message and OutcomeBlock reads them back.
 */
#include "declare/f_ReportDataGenerator.h"

#include "declare/f_SBList.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_DebugIntf.h"
#include "platform/Application.h"

#include <QThread>

namespace {

QString Line(const QString& text = {})
{
    return text + CRLF;
}

QString Separator()
{
    return Line(QString(51, '='));
}

QString PersonText(const QString& documentType, const QString& documentNumber, const QString& name)
{
    return Format("   证照类型[%s] 证照号码[%s] 姓名[%s]", GetZZLXCodeDict()->GetName(documentType).ToString(),
                  documentNumber, name);
}

QString OutcomeBlock(const Ref<IDeclareInfo>& declaration, bool generated)
{
    const QString name = declaration->GetReportName();
    if (generated)
        return Separator() + Line(name + "生成成功！") + Separator() + Line() + Line();
    return Separator() + Line(name + "生成失败，详细信息如下：") + Separator() +
           declaration->GetBuildMessage().ToString() + Line() + Line() + Line();
}

} // namespace

TTaxReportDataGenerator::TTaxReportDataGenerator() : List(GetSBInfo()->NewSBList()) {}

bool TTaxReportDataGenerator::LoadData()
{
    return Traced("TTaxReportDataGenerator.LoadData", false, [&] {
        List->Clear();
        // The provider's list is used rather than the host's, so in merge mode these are merged
        // copies. A declaration of another month, or one without any item, is left out.
        for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(TSBListProvider::GetBuildList())) {
            if (declaration->GetSDYF() == GetSBInfo()->GetSDYF() && declaration->GetSBCBItems()->GetDataCount() != 0)
                List->Add(declaration);
        }
        return true;
    });
}

bool TTaxReportDataGenerator::BuildTaxData()
{
    return Traced("TTaxReportDataGenerator.BuildTaxData", false, [&] {
        // With nothing to generate the run counts as a success, and no result window appears.
        if (List->GetCount() == 0)
            return true;

        QString resultText;
        const Ref<IProgressView> progress = GetUIService()->NewProgressView();
        // Runs from the end because successes are removed on the way. With three entries, removing
        // index 2 leaves 0 and 1 where they were; counting upwards, removing index 0 would move
        // the next entry into its place and skip it. The result text therefore lists the
        // declarations in reverse order.
        for (int index = List->GetCount() - 1; index >= 0; --index) {
            const Ref<IDeclareInfo> declaration = List->GetItem(index);
            const ProgressScope shown(progress);
            progress->Start(Format("正在生成[%s]%s数据，请稍等", declaration->GetSDYF(), declaration->GetReportName()),
                            100, "进度");
            QThread::msleep(10);
            const bool generated = GenerateItem(declaration, progress);
            if (generated)
                List->Remove(declaration);
            resultText += OutcomeBlock(declaration, generated);
        }
        GetUIService()->GetResultView()->ShowText(GbkText(resultText), "确定", "结果");
        return true;
    });
}

bool TTaxReportDataGenerator::GenerateItem(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress)
{
    // The mode is read again here, after LoadData chose its list by it. It must not change in
    // between, or a list made for one mode would be generated by the steps of the other.
    return GetSysConfig()->IsMergeMode() ? DoBIMSGenerateReportData(declaration, progress)
                                         : DoGenerateReportData(declaration, progress);
}

// On this path only -1 is a failure.
bool TTaxReportDataGenerator::DoGenerateReportData(const Ref<IDeclareInfo>& declaration,
                                                   const Ref<IProgressView>& progress)
{
    return Traced("TTaxReportDataGenerator.DoGenerateReportData", false, [&] {
        {
            // The inner block ends this step, and with it the range 0 to 50, before the step for
            // 50 to 100 is made.
            const ProgressStep firstHalf(progress, 0, 50);
            Ref<IItems> nsrList;
            Ref<IItems> errorList;
            // Empties the message of an earlier attempt, so that a retry does not show old
            // details.
            declaration->SetBuildMessage({});
            // Both lists start out null and are there for the host to fill. They may still be null
            // on failure, which BuildResultText accepts.
            if (GetGenerateReportData()->GenerateData(declaration, nsrList, errorList, progress) == -1) {
                RecordFailure(declaration, nsrList, errorList);
                return false;
            }
        }
        const ProgressStep secondHalf(progress, 50, 100);
        // This call hands back no lists, so a failure here is described by the month and the
        // host's error text alone.
        if (GetGenerateReportData()->CompleteData(declaration, progress) == -1) {
            RecordFailure(declaration);
            return false;
        }
        return true;
    });
}

bool TTaxReportDataGenerator::DoBIMSGenerateReportData(const Ref<IDeclareInfo>& merged,
                                                       const Ref<IProgressView>& progress)
{
    // The reports run in this order, each with its share of the progress range; the last one takes
    // 70 of the 100. The first failure ends the loop, so later reports are not tried.
    static constexpr struct {
        const char* reportCode;
        int from;
        int to;
    } stages[] = {{REPORT_SB0636, 0, 10}, {REPORT_SB0611, 10, 30}, {REPORT_SB0603, 30, 100}};

    return Traced("TTaxReportDataGenerator.DoBIMSGenerateReportData", false, [&] {
        for (const auto& stage : stages) {
            const ProgressStep step(progress, stage.from, stage.to);
            // Just the first stage starts at 0, so waiting messages are handled once, before any
            // generation begins.
            if (stage.from == 0)
                Application->ProcessMessages();
            // Here every result other than 0 is a failure, unlike in DoGenerateReportData.
            if (GenerateReportCode(merged, stage.reportCode, progress) != 0)
                return false;
        }
        return true;
    });
}

// The host generates its own declaration of that report, but a failure is recorded on the merged one.
int TTaxReportDataGenerator::GenerateReportCode(const Ref<IDeclareInfo>& merged, const QString& reportCode,
                                                const Ref<IProgressView>& progress)
{
    // Reset at each stage. No recorded failure is lost by this, because the stages stop at the
    // first one.
    merged->SetBuildState({});
    merged->SetBuildMessage({});
    // The search goes to the host's own build list, since the merged list holds "SB0603"
    // declarations alone. A report that is not in it has nothing to generate and counts as done:
    // without an "SB0636" the run simply goes on to "SB0611".
    const Ref<IDeclareInfo> target = GetSBInfo()->GetBuildList()->Find(merged->GetSDYF(), reportCode);
    if (!target)
        return 0;

    Ref<IItems> nsrList;
    Ref<IItems> errorList;
    int result = -1;
    try {
        result = GetGenerateReportData()->GenerateData(target, nsrList, errorList, progress);
    } catch (...) {
        // Recorded before the exception travels on; otherwise the merged declaration would keep
        // the message that was emptied above, and the result text would give no reason.
        RecordFailure(merged);
        throw;
    }
    if (result != 0) {
        RecordFailure(merged, nsrList, errorList);
        return -1;
    }
    result = GetGenerateReportData()->CompleteData(target, progress);
    if (result != 0)
        RecordFailure(merged);
    return result;
}

// The text is built at once, from the error information the host's generator holds at this moment,
// so this has to be called before the generator is used for another report.
void TTaxReportDataGenerator::RecordFailure(const Ref<IDeclareInfo>& declaration, const Ref<IItems>& nsrList,
                                            const Ref<IItems>& errorList)
{
    declaration->SetBuildState("生成失败");
    declaration->SetBuildMessage(GbkText(BuildResultText(declaration, nsrList, errorList)));
}

// Puts together up to three sections after the month line: the host's error, the taxpayers without
// income data, and those with faulty entries, each with its reason. A section appears only if it
// has content, and a null list counts as empty. Two people without income data give two lines and
// then "共2个纳税人".
QString TTaxReportDataGenerator::BuildResultText(const Ref<IDeclareInfo>& declaration, const Ref<IItems>& nsrList,
                                                 const Ref<IItems>& errorList)
{
    QString text = Line("生成申报数据的所得月份：" + MonthText(declaration->GetSDYF()));
    if (const QString error = GetGenerateReportData()->GetErrorInfo()->GetText(); !error.isEmpty())
        text += Separator() + Line(error) + Line();

    if (const int count = nsrList ? nsrList->GetCount() : 0; count > 0) {
        text += Separator() + Line("以下纳税人没有填报收入数据：");
        for (int index = 0; index < count; ++index) {
            const Ref<INsrItem> person = nsrList->GetItem(index).As<INsrItem>();
            text += Line(PersonText(person->GetZZLX(), person->GetZZHM(), person->GetNSRXM()));
        }
        text += Line() + Line(Format("共%d个纳税人", count)) + Separator();
    }

    if (const int count = errorList ? errorList->GetCount() : 0; count > 0) {
        text += Separator() + Line("以下纳税人填报数据有错误：");
        for (int index = 0; index < count; ++index) {
            const Ref<ITaxItem> item = errorList->GetItem(index).As<ITaxItem>();
            text += Line(PersonText(item->GetZZLX(), item->GetZZHM(), item->GetXM()) + " 原因：" +
                         item->GetErrorInfo()->GetText());
        }
    }
    return text;
}
