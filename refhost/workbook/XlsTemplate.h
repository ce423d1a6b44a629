#pragma once

#include "refhost/workbook/BiffCells.h"

#include <QHash>

namespace refhost {

/// An .xls file whose first worksheet is being filled in. Cells, rows and merged ranges can change; all else is kept
/// as it is, so whatever refers to a row by its number (a picture, a print area) stays behind when rows move. Rows
/// and columns count from 0. Every failure is an `Exception` with the reason for the user.
class XlsTemplate
{
public:
    /// Refuses a worksheet with formulas, since they would go wrong as rows move.
    explicit XlsTemplate(const QString& path);
    Q_DISABLE_COPY_MOVE(XlsTemplate)

    /// The cell keeps its look.
    void SetNumber(int column, int row, double number);
    void SetText(int column, int row, const QString& text);

    /// Inserts empty rows that look like the row above them.
    void InsertRows(int before, int count);
    void DeleteRows(int first, int last);

    /// The content of the edited file.
    QByteArray ToFile() const;

private:
    static constexpr quint16 DefaultStyle = 15;

    struct Cell {
        enum class Kind : quint8 { Absent, Blank, Number, Text } Holds = Kind::Absent;
        quint16 Style = DefaultStyle;
        quint32 SharedString = 0;
        double Number = 0;
    };
    struct Row {
        quint16 Height = 255;
        quint32 Options = 0x100 | DefaultStyle << 16;
        std::vector<Cell> Cells;
    };
    struct Range {
        int FirstRow, LastRow, FirstColumn, LastColumn;
    };

    void ReadLayout(const biff::Record& record);
    void ReadCell(const biff::Cell& cell);
    Row& RowAt(int row);
    Cell& CellAt(int column, int row);

    std::vector<qsizetype> WriteGlobals(QByteArray& stream) const;
    void WriteStringTable(QByteArray& stream, QByteArrayView original) const;
    void WriteWorksheet(QByteArray& stream) const;
    void WriteRows(QByteArray& stream) const;
    void WriteMergedRanges(QByteArray& stream) const;

    const QByteArray m_stream;
    const biff::Globals m_globals;
    std::vector<std::vector<biff::Record>> m_sheets;

    std::vector<Row> m_rows;
    std::vector<Range> m_merged;
    /// The template's record that they are all written in place of.
    const biff::Record* m_mergedRangesPlace = nullptr;
    /// They follow the template's own shared strings, which keep their numbers and their formatting.
    std::vector<QString> m_addedStrings;
    QHash<QString, quint32> m_numberOfString;
};

} // namespace refhost
