#include "refhost/workbook/BiffCells.h"

#include "refhost/workbook/Container.h"

#include <algorithm>
#include <bit>
#include <span>

namespace refhost::biff {

namespace {

// 30 bits of an integer or of a double's upper end, and a flag that divides by 100.
double DecodeRk(quint32 rk)
{
    const double number = rk & 2 ? double(qint32(rk) >> 2) : std::bit_cast<double>(quint64(rk & ~3u) << 32);
    return rk & 1 ? number / 100 : number;
}

CellValue BooleanText(bool value)
{
    return QString(value ? "TRUE" : "FALSE");
}

CellValue ReadFormulaResult(Fields& fields, std::span<const Record> following)
{
    enum Kind { Text, Boolean, Error, EmptyText };
    const quint64 result = fields.Read<quint64>();
    if (result >> 48 != 0xFFFF)
        return std::bit_cast<double>(result);

    switch (result & 0xFF) {
    case Text:
        // The record of a shared or an array formula may come between.
        for (const Record& record : following.first(std::min<size_t>(following.size(), 2))) {
            if (record.Type == Id::String)
                return Fields(record).ReadText();
        }
        throw DamagedWorkbook();
    case Boolean:
        return BooleanText(result >> 16 & 0xFF);
    case EmptyText:
        return QString();
    default:
        return CellError();
    }
}

// The value of the record's next cell; `following` are the records after it.
void ReadValue(Cell& cell, Id type, Fields& fields, std::span<const Record> following, const Globals& globals)
{
    switch (type) {
    case Id::Number:
        cell.Value = std::bit_cast<double>(fields.Read<quint64>());
        break;
    case Id::Rk:
    case Id::MulRk:
        cell.Value = DecodeRk(fields.Read<quint32>());
        break;
    case Id::LabelSst:
        cell.SharedString = fields.Read<quint32>();
        if (*cell.SharedString >= globals.SharedStrings.size())
            throw DamagedWorkbook();
        cell.Value = globals.SharedStrings[*cell.SharedString];
        break;
    case Id::Label:
    case Id::RichString:
        cell.Value = fields.ReadText();
        break;
    case Id::BoolErr: {
        const bool value = fields.Read<quint8>();
        const bool isError = fields.Read<quint8>();
        cell.Value = isError ? CellError() : BooleanText(value);
        break;
    }
    case Id::Formula:
        cell.Value = ReadFormulaResult(fields, following);
        break;
    default:
        break;
    }
}

} // namespace

bool HoldsCells(Id type)
{
    constexpr Id types[] = {Id::Blank,    Id::BoolErr, Id::Formula, Id::Label,      Id::LabelSst,
                            Id::MulBlank, Id::MulRk,   Id::Number,  Id::RichString, Id::Rk};
    return std::ranges::find(types, type) != std::end(types);
}

void ReadCells(const std::vector<Record>& sheet, const Globals& globals, const std::function<void(const Cell&)>& visit)
{
    // An embedded chart comes after the cells, and has cell records of its own.
    for (size_t index = 1; index < sheet.size() && sheet[index].Type != Id::Bof; ++index) {
        const Id type = sheet[index].Type;
        if (!HoldsCells(type))
            continue;
        Fields fields(sheet[index]);
        Cell cell{.Row = fields.Read<quint16>(), .Column = fields.Read<quint16>()};
        // A run of cells ends with the number of its last column.
        const bool isRun = type == Id::MulRk || type == Id::MulBlank;
        do {
            if (cell.Column >= MaxColumns)
                throw DamagedWorkbook();
            cell.Style = fields.Read<quint16>();
            ReadValue(cell, type, fields, std::span(sheet).subspan(index + 1), globals);
            visit(cell);
            ++cell.Column;
        } while (isRun && fields.Remaining() > 2);
    }
}

} // namespace refhost::biff
