#pragma once

#include <QString>

#include <map>
#include <variant>

namespace refhost {

/// An error value such as #DIV/0!, or a formula that was saved without its result.
struct CellError {
    friend bool operator==(CellError, CellError) = default;
};

using CellValue = std::variant<QString, double, CellError>;

/// A spreadsheet keeps 15 digits, so a long code that was typed as a number has lost its end from here on.
inline constexpr double ExactDigitsLimit = 1e15;

/// The cells that are not empty, by column and by row. Both count from 0.
using SheetRow = std::map<int, CellValue>;
using Sheet = std::map<int, SheetRow>;

/// The values of the first worksheet of an .xls or .xlsx file, whichever of the two its name claims. A formula gives
/// its saved result, and a whole number that its format pads with zeros gives that text. A file that cannot be read
/// throws an `Exception` with the reason for the user.
Sheet ReadFirstSheet(const QString& path);

} // namespace refhost
