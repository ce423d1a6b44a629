/*
 * Fills a workbook through a chain of small objects: the service gives a sheet, the sheet its
 * cells, and these a single cell. All of them share one XlsTemplate, so a write through a cell
 * shows in the next save. Opening and saving report failure as false with a text in GetLastError,
 * while GetSheet throws when no workbook is open.
 */
#include "refhost/services/ExcelService.h"

#include "refhost/store/Files.h"
#include "refhost/workbook/XlsTemplate.h"

namespace refhost {

namespace {

using Workbook = std::shared_ptr<XlsTemplate>;

// Remembers a position, not the content there. A cell taken at row 5 still writes to row 5 after
// InsertRows(3, 2).
class ExcelCell : public TInterfacedObject<IExcelCell>
{
public:
    ExcelCell(Workbook workbook, int column, int row) : m_workbook(std::move(workbook)), m_column(column), m_row(row) {}

    void SetFloat(double value) override { m_workbook->SetNumber(m_column, m_row, value); }
    void SetText(const QString& text) override { m_workbook->SetText(m_column, m_row, text); }

private:
    const Workbook m_workbook;
    const int m_column;
    const int m_row;
};

class ExcelCells : public TInterfacedObject<IExcelCells>
{
public:
    explicit ExcelCells(Workbook workbook) : m_workbook(std::move(workbook)) {}

    Ref<IExcelCell> GetCell(int column, int row) override { return Make<ExcelCell>(m_workbook, column, row); }

private:
    const Workbook m_workbook;
};

class ExcelSheet : public TInterfacedObject<IExcelSheet>
{
public:
    explicit ExcelSheet(Workbook workbook) : m_workbook(std::move(workbook)) {}

    Ref<IExcelCells> GetCells() override { return Make<ExcelCells>(m_workbook); }
    void InsertRows(int row, int count) override { m_workbook->InsertRows(row, count); }
    void DeleteRows(int first, int last) override { m_workbook->DeleteRows(first, last); }

private:
    const Workbook m_workbook;
};

} // namespace

// The reference is to the member itself, so it must be copied or used up before Reset or OpenFile
// changes it.
const Workbook& ExcelService::OpenWorkbook() const
{
    if (!m_workbook)
        throw Exception("没有打开的工作簿。");
    return m_workbook;
}

Ref<IExcelSheet> ExcelService::GetSheet()
{
    return Make<ExcelSheet>(OpenWorkbook());
}

void ExcelService::Reset()
{
    m_workbook.reset();
    m_lastError.clear();
}

bool ExcelService::OpenFile(const QString& fileName)
try {
    // Comes first, so a failed opening leaves no workbook open, not even the previous one.
    Reset();
    m_workbook = std::make_shared<XlsTemplate>(fileName);
    return true;
} catch (...) {
    m_lastError = CurrentExceptionMessage();
    return false;
}

bool ExcelService::SaveToFile(const QString& fileName)
try {
    // The content is complete before writing starts, so a failure to build it leaves the target
    // file alone. A missing workbook also ends up as false here.
    WriteWholeFile(fileName, OpenWorkbook()->ToFile());
    return true;
} catch (...) {
    m_lastError = CurrentExceptionMessage();
    return false;
}

} // namespace refhost
