/*
 * Exports the ticked enterprises' withholding reports as one workbook each, into a month folder
 * below the folder that the user picks. The click handler takes copies of the ticked rows, and
 * each copy then goes through a check of its target file, the loading of its details and the
 * filling of the template. `ErrorInfo` is shared by all these steps and is emptied whenever a
 * `Collecting` call starts, so a row's failure has to be shown before the next row begins. A row
 * that fails does not stop the others.
 */
#include "batch/f_frmPLQYCL.h"

#include "batch/output/ReportFileNames.h"
#include "batch/output/ReportSheet.h"
#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"
#include "platform/FileName.h"

#include <QFileDialog>
#include <QScopeGuard>

#include <algorithm>
#include <filesystem>

namespace {

// By agent id. Over the whole list, so that an enterprise's file has the same name whoever is ticked with it.
QHash<int, QString> FileNamesOf(const TEnterpriseMgr& list, const QString& period)
{
    std::vector<TReportIdentity> reports;
    for (int index = 0; index < list.Count(); ++index) {
        const TEnterpriseInfo& info = list.GetInfo(index);
        // A row without a declaration is named by the current period, so it still has a name here;
        // its export fails later, in `DoLoadDetailData`.
        reports.push_back({info.Declaration ? info.Declaration->GetSDYF() : period, info.Agent->GetKjywrMC(),
                           info.Agent->GetKjywrBM(), info.AgentId});
    }
    QHash<int, QString> names;
    // Names are matched to ids purely by position, so `ReportFileNames` has to give one name per
    // report, in the order of `reports`.
    for (size_t index = 0; const QString& name : ReportFileNames(reports))
        names.insert(reports[index++].Id, name);
    return names;
}

} // namespace

void TfrmPLQYCLBase::btnPLExportClick()
{
    const std::vector<TEnterpriseSBInfo> rows = RowsToOutput();
    if (rows.empty() || !GetUIService()->Confirm(Format("确定要导出这%d家企业吗？", int(rows.size()))) || IsClosed())
        return;
    ErrorInfo->Clear();
    const QString folder = QFileDialog::getExistingDirectory(this, "请选择导出路径");
    // The folder is empty when the user cancels the dialog.
    if (!folder.isEmpty() && !IsClosed())
        ExportRows(rows, folder);
    GetRDCJManager()->AddHotSpot(GetRDCJCodeDict()->GetPLDCCode());
}

std::vector<TEnterpriseSBInfo> TfrmPLQYCLBase::RowsToOutput()
{
    // Needs a step to be shown, as `CurrentFrame` is null until then.
    std::vector<TEnterpriseSBInfo> rows = CurrentFrame->CheckedRows();
    if (rows.empty())
        GetUIService()->ShowMessage("您没有选择任何企业，请选择");
    return rows;
}

void TfrmPLQYCLBase::ExportRows(const std::vector<TEnterpriseSBInfo>& rows, const QDir& chosenFolder)
{
    const QString period = GetDLBManager()->GetSDYF();
    const QString folderName = Format("%s_扣缴个人所得税报告表", MonthText(period));
    const QDir folder(chosenFolder.filePath(folderName));
    const QHash<int, QString> names = FileNamesOf(*CurrentList, period);
    const auto pathOf = [&](const TEnterpriseSBInfo& row) { return folder.filePath(names[row.AgentId]); };
    const auto hasFile = [&](const TEnterpriseSBInfo& row) { return IsTaken(pathOf(row)); };

    // Not once for each enterprise, as each save would.
    std::error_code error;
    // A folder left by an earlier export is no error here, so exporting the same month twice
    // works. Only the last level is created.
    std::filesystem::create_directory(folder.filesystemAbsolutePath(), error);
    if (error) {
        GetUIService()->ShowMessage(Format("无法创建导出文件夹“%s”：%s", QDir::toNativeSeparators(folder.path()),
                                           QString::fromStdString(error.message())));
        return;
    }
    // The question comes only when a ticked enterprise already has a file. Answering no does not
    // cancel the export: with five rows ticked and two files present, those two are skipped and
    // the other three are still written.
    const bool overwrite =
        std::ranges::any_of(rows, hasFile) && GetUIService()->Confirm("当前路径下存在已选企业本月扣缴报告，是否覆盖？");

    int exported = 0;
    // Declared before the splash, so it runs after the splash is gone, and also when the loop
    // breaks off early. The return above comes before it, so a folder that cannot be created gives
    // no count.
    const auto tellCount = qScopeGuard(Bind(this, [&] {
        if (!IsClosed())
            GetUIService()->ShowMessage(Format("导出完成,共导出%d份", exported));
    }));
    const SplashScope splash;
    for (const TEnterpriseSBInfo& row : rows) {
        if (IsClosed())
            break;
        ShowSplashStatus(Format("正在导出第%d家企业", exported + 1));
        exported += ExportRow(row, pathOf(row), overwrite);
    }
}

bool TfrmPLQYCLBase::ExportRow(const TEnterpriseSBInfo& row, const QString& path, bool overwrite)
{
    // Tested before anything is loaded, so a workbook that is open elsewhere costs no query.
    if (GetBaseFuncs()->IsFileInUse(GbkText(path))) {
        InfoMsgBox(GbkText(Format("\"%s\"文件正在被使用，请先关闭该文件，再进行本操作。", QFileInfo(path).fileName())),
                   0);
        return false;
    }
    if (!overwrite && IsTaken(path))
        return false;

    const WaitCursor hourglass;
    if (SaveToExcel(row.Agent, row.Declaration, path) == 0)
        return true;
    ShowResultInfo({}, ErrorInfo);
    return false;
}

int TfrmPLQYCLBase::SaveToExcel(const Ref<IKjywrInfo>& agent, const Ref<IDeclareInfo>& declaration,
                                const QString& fileName)
{
    return Collecting("TfrmPLQYCLBase.SaveToExcel", [&] {
        Ref<ITaxItems> details;
        // Goes first because it also rejects a null declaration, which `FillReportSheet` below
        // would dereference, and because its own `Collecting` empties `ErrorInfo`.
        if (DoLoadDetailData(details, declaration, agent, nullptr) != 0)
            return -1;

        // Joined without a separator, so one of the two parts has to bring it.
        const QString templatePath = GetSystemService()->GetTemplateDir() + REPORT_TEMPLATE_NAME;
        const Ref<IExcelService> excel = GetExcelService();
        excel->Reset();
        if (!excel->OpenFile(templatePath)) {
            ErrorInfo->AddErrorFmt(RESULTKIND_TEXT, "读取模板文件[%s]出错！", {templatePath});
            return -1;
        }
        FillReportSheet(excel->GetSheet(), agent, declaration->GetSDYF(), details);
        if (!excel->SaveToFile(fileName)) {
            ErrorInfo->AddErrorFmt(RESULTKIND_TEXT, "写文件失败，失败原因：%s", {excel->GetLastError()});
            return -1;
        }
        return 0;
    });
}

// The agent stays the host's current one afterwards.
int TfrmPLQYCLBase::DoLoadDetailData(Ref<ITaxItems>& list, const Ref<IDeclareInfo>& declaration,
                                     const Ref<IKjywrInfo>& agent, const Ref<IInterface>& extra)
{
    return Collecting("TfrmPLQYCLBase.DoLoadDetailData", [&] {
        if (!declaration)
            return Fail(Format("%s没有本期的申报记录，无法输出报告表。", agent->GetKjywrMC()));

        const Ref<ITaxItemManager> manager = GetSB0603Manager();
        // A caller may pass its own list to be filled; a null one is replaced by a new list.
        if (!list)
            list = manager->NewItemList();
        const Ref<ITaxItemQueryParam> query = manager->NewQueryParam(0);
        query->SetSDYFFrom(declaration->GetSDYF());
        query->SetSDYFTo(declaration->GetSDYF());
        // The query is given a month but no enterprise, so the switch has to come before
        // `QueryItems`.
        GetDLBManager()->SwitchKjywr(agent->GetKjywrId(), 0);
        if (manager->QueryItems(list, true, 0, query, extra, 0) == 0)
            return 0;
        // Copied over because the callers show only the form's `ErrorInfo`, not the manager's.
        ErrorInfo->AddErrors(manager->GetErrorInfo());
        return -1;
    });
}

int TfrmPLQYCLBase::Collecting(const char* name, const std::function<int()>& body)
{
    return Traced(name, -1, [&] {
        // Calls nest, and an inner one empties what an outer body has recorded. A body should
        // therefore make its `Collecting` calls before adding errors of its own, or return at once
        // when one fails.
        ErrorInfo->Clear();
        try {
            return body();
        } catch (...) {
            // The log alone would leave the user believing that the report was written.
            if (ErrorInfo->GetText().isEmpty())
                Fail(CurrentExceptionMessage());
            throw;
        }
    });
}

// Gives -1 so that a body can record the reason and leave in one return statement.
int TfrmPLQYCLBase::Fail(const QString& message)
{
    ErrorInfo->AddError(RESULTKIND_TEXT, message);
    return -1;
}
