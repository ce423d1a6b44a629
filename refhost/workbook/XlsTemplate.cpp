#include "refhost/workbook/XlsTemplate.h"

#include "platform/Text.h"
#include "refhost/workbook/Container.h"

#include <algorithm>
#include <bit>
#include <span>

namespace refhost {

using biff::Id;

namespace {

// Editing may go beyond the format's last row, so that the save is what fails, with its reason.
constexpr int MaxRowsInMemory = 1 << 20;

Exception TooManyRows()
{
    return Exception(Format("行数超过了.xls文件的上限（%d行）。", biff::MaxRows));
}

void RequirePosition(bool valid)
{
    if (!valid)
        throw Exception("行号或列号超出工作表的范围。");
}

// These optional records are tables of positions in the stream, which no longer hold.
bool IsLookupTable(Id type)
{
    return type == Id::Index || type == Id::DbCell || type == Id::ExtSst;
}

void RequireRecord(const std::vector<biff::Record>& records, Id type, qsizetype size)
{
    const auto record = std::ranges::find(records, type, &biff::Record::Type);
    if (record == records.end() || biff::Fields(*record).Remaining() < size)
        throw DamagedWorkbook();
}

} // namespace

XlsTemplate::XlsTemplate(const QString& path)
    : m_stream(UnpackWorkbookStream(ReadWorkbookFile(path))), m_globals(m_stream)
{
    for (const quint32 offset : m_globals.SheetOffsets)
        m_sheets.push_back(biff::ReadSubstream(m_stream, offset));
    const std::vector<biff::Record>& worksheet = m_sheets[m_globals.FirstWorksheet];

    // What is new is written at these two.
    RequireRecord(m_globals.Records, Id::Sst, 8);
    RequireRecord(worksheet, Id::Dimensions, 0);

    for (const biff::Record& record : worksheet)
        ReadLayout(record);
    biff::ReadCells(worksheet, m_globals, [this](const biff::Cell& cell) { ReadCell(cell); });
}

void XlsTemplate::ReadLayout(const biff::Record& record)
{
    biff::Fields fields(record);
    const auto next = [&] { return fields.Read<quint16>(); };
    if (record.Type == Id::Formula || record.Type == Id::BoolErr) {
        throw Exception("模板中不能有公式、逻辑值或错误值。");
    } else if (record.Type == Id::Row) {
        Row& row = RowAt(next());
        fields.Skip(4);
        row.Height = next();
        fields.Skip(4);
        row.Options = fields.Read<quint32>();
    } else if (record.Type == Id::MergedCells) {
        m_mergedRangesPlace = &record;
        for (int count = next(); count > 0; --count)
            m_merged.push_back({next(), next(), next(), next()});
    }
}

void XlsTemplate::ReadCell(const biff::Cell& source)
{
    Cell& cell = CellAt(source.Column, source.Row);
    cell = {Cell::Kind::Blank, source.Style};
    if (source.SharedString)
        cell = {Cell::Kind::Text, source.Style, *source.SharedString};
    else if (const double* number = std::get_if<double>(&source.Value))
        SetNumber(source.Column, source.Row, *number);
    else
        SetText(source.Column, source.Row, std::get<QString>(source.Value));
}

XlsTemplate::Row& XlsTemplate::RowAt(int row)
{
    RequirePosition(row >= 0 && row < MaxRowsInMemory);
    if (size_t(row) >= m_rows.size())
        m_rows.resize(row + 1);
    return m_rows[row];
}

XlsTemplate::Cell& XlsTemplate::CellAt(int column, int row)
{
    RequirePosition(column >= 0 && column < biff::MaxColumns);
    std::vector<Cell>& cells = RowAt(row).Cells;
    if (size_t(column) >= cells.size())
        cells.resize(column + 1);
    return cells[column];
}

void XlsTemplate::SetNumber(int column, int row, double number)
{
    Cell& cell = CellAt(column, row);
    cell.Holds = Cell::Kind::Number;
    cell.Number = number;
}

void XlsTemplate::SetText(int column, int row, const QString& text)
{
    if (text.size() > biff::MaxTextLength)
        throw Exception(Format("单元格的文字不能超过%d个字符。", biff::MaxTextLength));
    Cell& cell = CellAt(column, row);
    cell.Holds = text.isEmpty() ? Cell::Kind::Blank : Cell::Kind::Text;
    if (text.isEmpty())
        return;

    auto known = m_numberOfString.constFind(text);
    if (known == m_numberOfString.cend()) {
        known = m_numberOfString.insert(text, quint32(m_globals.SharedStrings.size() + m_addedStrings.size()));
        m_addedStrings.push_back(text);
    }
    cell.SharedString = *known;
}

void XlsTemplate::InsertRows(int before, int count)
{
    RequirePosition(before >= 0 && count >= 0);
    if (count > MaxRowsInMemory - std::max(before, int(m_rows.size())))
        throw TooManyRows();

    Row pattern = before > 0 ? RowAt(before - 1) : Row();
    for (Cell& cell : pattern.Cells) {
        if (cell.Holds != Cell::Kind::Absent)
            cell.Holds = Cell::Kind::Blank;
    }
    m_rows.insert(m_rows.begin() + before, count, pattern);

    std::vector<Range> repeated;
    for (Range& range : m_merged) {
        if (range.FirstRow == before - 1 && range.LastRow == before - 1) {
            for (int row = before; row < before + count; ++row)
                repeated.push_back({row, row, range.FirstColumn, range.LastColumn});
        }
        range.FirstRow += range.FirstRow >= before ? count : 0;
        range.LastRow += range.LastRow >= before ? count : 0;
    }
    m_merged.insert(m_merged.end(), repeated.begin(), repeated.end());
}

void XlsTemplate::DeleteRows(int first, int last)
{
    RequirePosition(first >= 0 && first <= last);
    RowAt(last);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);

    const auto deletedAbove = [&](int row) { return std::clamp(row - first, 0, last - first + 1); };
    for (Range& range : m_merged) {
        range.FirstRow -= deletedAbove(range.FirstRow);
        range.LastRow -= deletedAbove(range.LastRow + 1);
    }
    std::erase_if(m_merged, [](const Range& range) {
        return range.LastRow < range.FirstRow ||
               (range.LastRow == range.FirstRow && range.LastColumn == range.FirstColumn);
    });
}

QByteArray XlsTemplate::ToFile() const
{
    if (m_rows.size() > biff::MaxRows)
        throw TooManyRows();

    QByteArray stream;
    const std::vector<qsizetype> offsetFields = WriteGlobals(stream);
    for (size_t sheet = 0; sheet < m_sheets.size(); ++sheet) {
        qToLittleEndian(quint32(stream.size()), stream.data() + offsetFields[sheet]);
        if (sheet == m_globals.FirstWorksheet) {
            WriteWorksheet(stream);
            continue;
        }
        for (const biff::Record& record : m_sheets[sheet]) {
            if (!IsLookupTable(record.Type))
                stream.append(record.Bytes);
        }
    }
    return PackWorkbookStream(stream);
}

// Gives the places where the offset of each sheet is to be filled in.
std::vector<qsizetype> XlsTemplate::WriteGlobals(QByteArray& stream) const
{
    std::vector<qsizetype> offsetFields;
    for (const biff::Record& record : m_globals.Records) {
        if (record.Type == Id::BoundSheet)
            offsetFields.push_back(stream.size() + biff::HeaderSize);
        if (record.Type == Id::Sst)
            WriteStringTable(stream, record.Bytes);
        else if (!IsLookupTable(record.Type))
            stream.append(record.Bytes);
    }
    return offsetFields;
}

void XlsTemplate::WriteStringTable(QByteArray& stream, QByteArrayView original) const
{
    qsizetype uses = 0;
    for (const Row& row : m_rows)
        uses += std::ranges::count(row.Cells, Cell::Kind::Text, &Cell::Holds);
    for (size_t sheet = 0; sheet < m_sheets.size(); ++sheet) {
        if (sheet != m_globals.FirstWorksheet)
            uses += std::ranges::count(m_sheets[sheet], Id::LabelSst, &biff::Record::Type);
    }

    stream.append(original.first(biff::HeaderSize));
    biff::AppendValues(stream, quint32(uses), quint32(m_globals.SharedStrings.size() + m_addedStrings.size()));
    stream.append(original.sliced(biff::HeaderSize + 8));
    biff::AppendSharedStrings(stream, m_addedStrings);
}

void XlsTemplate::WriteWorksheet(QByteArray& stream) const
{
    int depth = 0;
    for (const biff::Record& record : m_sheets[m_globals.FirstWorksheet]) {
        depth += (record.Type == Id::Bof) - (record.Type == Id::Eof);
        if (const bool inEmbeddedChart = depth > 1; inEmbeddedChart)
            stream.append(record.Bytes);
        else if (record.Type == Id::Dimensions)
            WriteRows(stream);
        else if (&record == m_mergedRangesPlace)
            WriteMergedRanges(stream);
        else if (record.Type != Id::Row && record.Type != Id::MergedCells && !biff::HoldsCells(record.Type) &&
                 !IsLookupTable(record.Type))
            stream.append(record.Bytes);
    }
}

void XlsTemplate::WriteRows(QByteArray& stream) const
{
    constexpr quint16 zero = 0;
    size_t width = 0;
    for (const Row& row : m_rows)
        width = std::max(width, row.Cells.size());
    biff::AppendRecord(stream, Id::Dimensions, quint32(0), quint32(m_rows.size()), zero, quint16(width), zero);

    for (size_t index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows[index];
        const quint16 number = quint16(index);
        biff::AppendRecord(stream, Id::Row, number, zero, quint16(row.Cells.size()), row.Height, zero, zero,
                           row.Options);
        for (quint16 column = 0; column < row.Cells.size(); ++column) {
            const Cell& cell = row.Cells[column];
            if (cell.Holds == Cell::Kind::Number)
                biff::AppendRecord(stream, Id::Number, number, column, cell.Style, std::bit_cast<quint64>(cell.Number));
            else if (cell.Holds == Cell::Kind::Text)
                biff::AppendRecord(stream, Id::LabelSst, number, column, cell.Style, cell.SharedString);
            else if (cell.Holds == Cell::Kind::Blank)
                biff::AppendRecord(stream, Id::Blank, number, column, cell.Style);
        }
    }
}

void XlsTemplate::WriteMergedRanges(QByteArray& stream) const
{
    constexpr size_t rangesPerRecord = 1026;
    for (size_t first = 0; first < m_merged.size(); first += rangesPerRecord) {
        const size_t count = std::min(rangesPerRecord, m_merged.size() - first);
        QByteArray data;
        biff::AppendValues(data, quint16(count));
        for (const Range& range : std::span(m_merged).subspan(first, count)) {
            biff::AppendValues(data, quint16(range.FirstRow), quint16(range.LastRow), quint16(range.FirstColumn),
                               quint16(range.LastColumn));
        }
        biff::AppendBytesRecord(stream, Id::MergedCells, data);
    }
}

} // namespace refhost
