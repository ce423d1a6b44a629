#include "refhost/workbook/Workbook.h"

#include "refhost/workbook/Container.h"
#include "refhost/workbook/Readers.h"

#include <cmath>

namespace refhost {

Sheet ReadFirstSheet(const QString& path)
{
    const QByteArray file = ReadWorkbookFile(path);
    return file.startsWith("PK") ? ReadXlsx(file) : ReadXls(file);
}

void SheetBuilder::AddNumberFormat(int id, const QString& pattern)
{
    constexpr int longestCode = 32;
    if (pattern.size() > 1 && pattern.size() <= longestCode && pattern.count('0') == pattern.size())
        m_zerosOfFormat[id] = int(pattern.size());
}

void SheetBuilder::AddStyle(int numberFormat)
{
    m_formatOfStyle.push_back(numberFormat);
}

int SheetBuilder::PaddedWidth(int style) const
{
    if (size_t(style) >= m_formatOfStyle.size())
        return 0;
    const auto zeros = m_zerosOfFormat.find(m_formatOfStyle[style]);
    return zeros == m_zerosOfFormat.end() ? 0 : zeros->second;
}

void SheetBuilder::AddCell(int column, int row, int style, CellValue value)
{
    if (const QString* text = std::get_if<QString>(&value); text && text->isEmpty())
        return;
    if (++m_cells > MaxCells)
        throw TooLargeWorkbook();

    if (const double* stored = std::get_if<double>(&value)) {
        const double number = *stored;
        const int width = PaddedWidth(style);
        if (!std::isfinite(number))
            value = CellError();
        else if (width > 0 && number >= 0 && number < ExactDigitsLimit && number == std::floor(number))
            value = QString::number(qint64(number)).rightJustified(width, '0');
    }
    m_sheet[row][column] = std::move(value);
}

} // namespace refhost
