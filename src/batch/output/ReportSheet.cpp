/*
 * Fills an opened copy of the export template with the header, footer, detail rows and totals of
 * one report. The order of steps matters, because the row constants hold only until rows are
 * inserted or deleted: header and footer are written first, while the template's lower rows are
 * still in place. Details and totals both walk REPORT_FIELDS, so a field's index there is its
 * column in the sheet. GetCell takes the column before the row.
 */
#include "batch/output/ReportSheet.h"

#include "batch/output/ReportFields.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"
#include "platform/Application.h"

namespace {

// Rows of the template as it is opened.
constexpr int PatternRow = 7;
constexpr int TotalsRow = 8;
constexpr int FiscalPaidRow = 9;
constexpr int FiscalDueRow = 10;
constexpr int DateRow = 16;

void WriteHeader(const Ref<IExcelCells>& cells, const Ref<IKjywrInfo>& agent, const QString& month)
{
    cells->GetCell(3, 1)->SetText(TaxPeriodText(month));
    cells->GetCell(3, 2)->SetText(agent->GetKjywrMC());
    cells->GetCell(3, 3)->SetText(agent->GetKjywrBM());
    cells->GetCell(24, 2)->SetText(IndustryText(agent));
}

void WriteFooter(const Ref<IExcelSheet>& sheet, const QString& month, const Ref<ITaxItems>& details)
{
    int dateRow = DateRow;
    if (GetRegion() == REGION_FISCAL_PAYROLL) {
        const Money paid = GetCZTFManager()->GetCZTFDYYJSE(month, 0);
        const Money due = details->GetSJYNSETotal() - paid;
        sheet->GetCells()->GetCell(0, FiscalPaidRow)->SetText("财政统发当月已缴税额：" + paid.ToString());
        sheet->GetCells()->GetCell(0, FiscalDueRow)->SetText("实际应缴税额：" + due.ToString());
    } else {
        sheet->DeleteRows(FiscalPaidRow, FiscalDueRow);
        // The rows below the deleted pair move up by two, so the date goes to row 14 instead of
        // 16.
        dateRow -= FiscalDueRow - FiscalPaidRow + 1;
    }
    sheet->GetCells()->GetCell(0, dateRow)->SetText(DateOf(Now()).toString(u"填表日期：yyyy年 MM月 dd日"));
}

void WriteDetail(const Ref<IExcelCells>& cells, int sheetRow, const TReportRow& row, ITaxItemKJSB& totals)
{
    for (int column = 0; const TReportField& field : REPORT_FIELDS) {
        // The column advances here, before the continue below can skip the rest of the loop body.
        const Ref<IExcelCell> cell = cells->GetCell(column++, sheetRow);
        if (field.Text) {
            cell->SetText(field.Text(row));
            continue;
        }
        const Money amount = field.Amount(*row.Item);
        cell->SetFloat(amount.ToDouble());
        // The running total lives in the totals item itself: it is read with the field's own
        // Amount, increased and stored back, so 100 plus a row of 20 becomes 120.
        if (field.SetTotal)
            field.SetTotal(totals, field.Amount(totals) + amount);
    }
}

void WriteTotals(const Ref<IExcelCells>& cells, int sheetRow, ITaxItemKJSB& totals)
{
    for (int column = 0; const TReportField& field : REPORT_FIELDS) {
        if (field.HasTotal)
            cells->GetCell(column, sheetRow)->SetFloat(field.Amount(totals).ToDouble());
        // Fields without a total still take up a column.
        ++column;
    }
}

} // namespace

void FillReportSheet(const Ref<IExcelSheet>& sheet, const Ref<IKjywrInfo>& agent, const QString& month,
                     const Ref<ITaxItems>& details)
{
    WriteHeader(sheet->GetCells(), agent, month);
    WriteFooter(sheet, month, details);

    const Ref<ITaxItemKJSB> totals = GetSB0603Manager()->NewTaxItem("0000").As<ITaxItemKJSB>();
    const int count = details->GetCount();
    sheet->InsertRows(TotalsRow, count);
    TReportRow row(TReportMedium::Workbook);
    for (int index = 0; index < count; ++index) {
        Application->ProcessMessages();
        row.MoveTo(details, index);
        WriteDetail(sheet->GetCells(), TotalsRow + index, row, *totals);
    }
    // Deleting the pattern row lifts everything below it by one. With three details, they are
    // written to rows 8 to 10 and end in 7 to 9, which puts the totals in row 10, that is
    // PatternRow + count.
    sheet->DeleteRows(PatternRow, PatternRow);
    WriteTotals(sheet->GetCells(), PatternRow + count, *totals);
}
