/*
 * Prints the reports of the ticked enterprises one after another. For each, the details are
 * loaded, copied into an in-memory table and handed to the host's report printing together with
 * the region's print files. A failure is shown at once and the loop goes on with the next
 * enterprise.
 */
#include "batch/f_frmPLQYCL.h"

#include "batch/output/ReportFields.h"
#include "batch/output/ReportPrint.h"
#include "host/f_BusinessIntf.h"

void TfrmPLQYCLBase::btnPLPrintClick()
{
    const std::vector<TEnterpriseSBInfo> rows = RowsToOutput();
    if (rows.empty() || !GetUIService()->Confirm("将为您生成首家企业扣缴报告预览，您可进行批量打印设置！"))
        return;
    ErrorInfo->Clear();
    for (bool first = true; const TEnterpriseSBInfo& row : rows) {
        if (IsClosed())
            break;
        // `std::exchange` hands out the old value while clearing the flag: three rows get true,
        // false, false.
        if (DoPrint(row.Agent, row.Declaration, std::exchange(first, false)) != 0)
            ShowResultInfo({}, ErrorInfo);
    }
    CountChecked();
    GetRDCJManager()->AddHotSpot(GetRDCJCodeDict()->GetPLDYCode());
}

int TfrmPLQYCLBase::DoPrint(const Ref<IKjywrInfo>& agent, const Ref<IDeclareInfo>& declaration, bool first)
{
    return Collecting("TfrmPLQYCLBase.DoPrint", [&] {
        Ref<ITaxItems> details;
        Ref<IMemDataSet> table;
        // The table is built only when the details were loaded. Past this line `declaration` is
        // known not to be null.
        if (DoLoadDetailData(details, declaration, agent, nullptr) != 0 || CreatePrintMemDataset(table, details) != 0)
            return -1;
        const Ref<IReportParams> params = MakeReportParams(declaration->GetSDYF(), details);

        const TPrintFiles files = TPrintFiles::OfRegion();
        if (const QString missing = files.FindMissing(); !missing.isEmpty())
            return Fail(missing);
        QString errorText;
        if (!GetPlatformManager()->PrintReport(files.Template, files.Config, files.PrinterSet, first, first,
                                               Application->Handle, table, params, 0, 0, 0, 0, 1, errorText, 0, 0))
            return Fail(errorText);
        return 0;
    });
}

int TfrmPLQYCLBase::CreatePrintMemDataset(Ref<IMemDataSet>& table, const Ref<ITaxItems>& list)
{
    return Collecting("TfrmPLQYCLBase.CreatePrintMemDataset", [&] {
        try {
            table = GetBaseFuncs()->NewMemDataSet();
            // The fields must exist before the table is opened, and records can be appended only
            // after that.
            AddReportFields(table);
            if (!table->Open())
                return Fail("打印扣缴所得税报告表失败，原因：打开打印临时表失败，请联系服务商！");
            AppendReportRecords(table, list);
            // Supplies the default certificate type's name, which `CertificateType` leaves out
            // when printing.
            table->SetGetTextProc("ZZLX", GetZZLXText);
            return 0;
        } catch (...) {
            // Recorded before the rethrow, so `Collecting` finds a text and keeps this one instead
            // of the exception's own message.
            Fail("打印扣缴所得税报告表失败，原因：写临时表失败，请联系服务商！");
            throw;
        }
    });
}

QString TfrmPLQYCLBase::GetZZLXText(const QString& value)
{
    return CertificateTypeText(GetZZLXCodeDict(), value);
}
