#pragma once

#include "refhost/workbook/Biff.h"
#include "refhost/workbook/Workbook.h"

#include <functional>
#include <optional>

namespace refhost::biff {

struct Cell {
    int Row = 0;
    int Column = 0;
    quint16 Style = 0;
    /// An empty text for a cell that has only a look.
    CellValue Value;
    /// Where the text is a shared string, its number.
    std::optional<quint32> SharedString;
};

bool HoldsCells(Id type);

/// Gives each cell of a worksheet's records to `visit`.
void ReadCells(const std::vector<Record>& sheet, const Globals& globals, const std::function<void(const Cell&)>& visit);

} // namespace refhost::biff
