/*
 * Compares the export of one report of 10,000 rows with writing the same cells through Python's
 * xlwt. ExportHost fills the store once and then serves all rounds, and the module's time is what
 * passes between its ShowWait and HideWait. The baseline reads the workbook that the export has
 * left in the data folder, so the export has to come first.
 */
#include "bench/Bench.h"

#include "tests/e2e/User.h"
#include "tests/support/Documents.h"
#include "tests/support/TestHost.h"

#include <QDirIterator>
#include <QElapsedTimer>

using namespace refhost;

namespace {

constexpr int Rows = 10'000;

// Reads our workbook, and times only the writing of its cells.
constexpr char WriteWithXlwt[] = R"(
import sys, time, xlrd, xlwt
source = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
rows = [source.row_values(row) for row in range(source.nrows)]
assert len(rows) > int(sys.argv[2])
start = time.perf_counter()
book = xlwt.Workbook()
sheet = book.add_sheet('report')
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save('baseline.out')
print((time.perf_counter() - start) * 1000)
)";

/// Has one enterprise with many rows. The wait window is open from reading the store until the file is saved.
class ExportHost : public TestHost
{
public:
    ExportHost() : TestHost(1)
    {
        const DeclarationKey key{FourReportsAgent, books.WorkingMonth()};
        const std::vector<IncomeRow> entered = books.Rows(key);
        Check(!entered.empty(), "the sample enterprise has income rows in the working month");
        // All rows start as copies of one sample row, so that fields not set below stay plausible.
        std::vector<IncomeRow> rows(Rows, entered.front());
        // The number is raised before it is used and so runs from 1 to 10,000. Row 250 gets the
        // document number 000000250 and 2.50 yuan more income than the sample, which makes each
        // row's taxpayer different.
        for (int number = 0; IncomeRow & row : rows) {
            ++number;
            row.taxpayer = {IdentityCard, Format("000000%d", number), Format("测试%d", number)};
            row.amounts[SRE] += Yuan(number * 0.01);
        }
        books.EnterIncome(key, rows);
        books.Save({.key = key, .state = SBSTATE_PAID, .feedbackResult = FKRESULT_SUCCESS});
    }

    void ShowWait(const QString&) override { m_waiting.start(); }
    // Nanoseconds to milliseconds as a fraction: 1,500,000 ns give 1.5.
    void HideWait() override { waited = double(m_waiting.nsecsElapsed()) / 1e6; }

    double waited = 0;

private:
    QElapsedTimer m_waiting;
};

} // namespace

void Export()
{
    ExportHost host;
    TForm* screen = host.Open(BatchScreen);
    host.Settle();
    Click(Shown(screen, "chkAll"));

    const auto ours = [&] {
        Do([&] { Click(Shown(screen, "btnPLExport")); }, {Choose(host.dataFolder.path())});
        Check(host.messages.endsWith("导出完成,共导出1份"), "the report is exported");
        return host.waited;
    };
    const auto baseline = [&] {
        // The script saves its own result as baseline.out, which this filter passes over, so the
        // baseline does not read its own output.
        QDirIterator files(host.dataFolder.path(), {"*.xls"}, QDir::Files, QDirIterator::Subdirectories);
        Check(files.hasNext(), "the exported workbook is there");
        const QString exported = files.next();
        return RunPython(host.dataFolder.path(), WriteWithXlwt, {exported, QString::number(Rows)}).toDouble();
    };
    Compare("export", ours, baseline);
}
