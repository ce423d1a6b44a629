#pragma once

#include "refhost/workbook/Workbook.h"

#include <vector>

namespace refhost {

/// Collects what a reader finds, within bounds that no real import comes near.
class SheetBuilder
{
public:
    static constexpr size_t MaxCells = 1'000'000;

    void AddNumberFormat(int id, const QString& pattern);
    /// Cell styles are numbered in the order in which they are added.
    void AddStyle(int numberFormat);
    void AddCell(int column, int row, int style, CellValue value);

    Sheet Take() { return std::move(m_sheet); }

private:
    int PaddedWidth(int style) const;

    std::map<int, int> m_zerosOfFormat;
    std::vector<int> m_formatOfStyle;
    size_t m_cells = 0;
    Sheet m_sheet;
};

/// Both take the whole file.
Sheet ReadXls(const QByteArray& file);
Sheet ReadXlsx(const QByteArray& file);

} // namespace refhost
