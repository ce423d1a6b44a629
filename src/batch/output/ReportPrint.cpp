/*
 * Feeds the withholding report to its print template as a memory table, a set of named parameters
 * and three file paths. AddReportFields has to run before AppendReportRecords, since both walk
 * REPORT_FIELDS and the second addresses by name the columns that the first creates. The
 * parameters and paths do not depend on the table.
 */
#include "batch/output/ReportPrint.h"

#include "batch/output/ReportFields.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "host/f_ServiceIntf.h"

#include <QFile>

void AddReportFields(const Ref<IMemDataSet>& table)
{
    for (const TReportField& field : REPORT_FIELDS)
        table->AddField(field.Name, field.Text ? FIELDTYPE_TEXT : FIELDTYPE_FLOAT, field.Size, 0);
}

void AppendReportRecords(const Ref<IMemDataSet>& table, const Ref<ITaxItems>& details)
{
    TReportRow row(TReportMedium::Print);
    for (int index = 0, count = details->GetCount(); index < count; ++index) {
        row.MoveTo(details, index);
        table->Append();
        for (const TReportField& field : REPORT_FIELDS) {
            // The same test on field.Text chose the column's type in AddReportFields, so a text
            // never goes to a float column or the reverse.
            if (field.Text)
                table->SetString(field.Name, field.Text(row));
            else
                table->SetFloat(field.Name, field.Amount(*row.Item).ToDouble());
        }
        table->Post();
    }
}

Ref<IReportParams> MakeReportParams(const QString& month, const Ref<ITaxItems>& details)
{
    // Also taken off the total below: a total of 1000.00 with 300.00 paid gives sjynse 700.00.
    const Money paid = GetCZTFManager()->GetCZTFDYYJSE(month, 0);
    const Ref<IKjywrInfo> agent = GetCurKjywrInfo();
    const std::pair<const char*, QString> values[] = {
        {"kjywrbm", agent->GetKjywrBM()},
        {"kjywrmc", agent->GetKjywrMC()},
        {"tbrq", LongDateText(Now())},
        {"skssq", TaxPeriodText(month)},
        {"sshy", IndustryText(agent)},
        {"cztfdyyjse", paid.ToString()},
        {"sjynse", (details->GetSJYNSETotal() - paid).ToString()},
    };
    const Ref<IReportParams> params = GetObjectMaker()->NewReportParams();
    for (const auto& [name, value] : values)
        params->SetParam(GbkText(name), GbkText(value));
    return params;
}

TPrintFiles TPrintFiles::OfRegion()
{
    const QString folder = GetSystemService()->GetReportDir();
    // The folder is joined without a separator, so it must already end in one.
    const QString stem = folder + (GetRegion() == REGION_FISCAL_PAYROLL ? "rpt_kjsdsbgb_gx" : "rpt_kjsdsbgb_normal");
    return {stem + ".rav", stem + ".xml", folder + "PrinterSet.xml"};
}

QString TPrintFiles::FindMissing() const
{
    if (!QFile::exists(Template))
        return "打印模板文件不存在！";
    if (!QFile::exists(Config))
        return "打印模板配置文件不存在！";
    if (!QFile::exists(PrinterSet))
        return "打印配置文件不存在！";
    return {};
}
