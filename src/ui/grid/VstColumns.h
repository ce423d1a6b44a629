#pragma once

#include "platform/Look.h"
#include "ui/grid/Variant.h"

#include <memory>
#include <vector>

// The object grid's column model. The grid reads it when it builds its columns and when it refreshes.

enum TSortType : std::uint8_t { stNumber, stText, stEvent, stNone };
enum TDisplayKind : std::uint8_t { dkText, dkNumber, dkDate, dkBoolean };
enum TSummaryKind : std::uint8_t { skNone, skSum, skMin, skMax, skCount, skAverage };

class TVSTColumn;

/// The footer cell of a column.
class TVSTFooterColumn
{
public:
    explicit TVSTFooterColumn(TVSTColumn& column) : Column(column) {}

    /// Throws when the value is neither Null, a date nor a number.
    QString FormatValue(const TVariant& value) const;
    /// The format for a value of that one's kind, when there is no `DisplayFormat`.
    QString GetDefaultFormat(const TVariant& value) const;

    TVSTColumn& Column;
    /// As `FormatFloat` takes it. Before a date it stands as a prefix.
    QString DisplayFormat;
    TSummaryKind SummaryKind = skNone;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

class TVSTColumn
{
public:
    TVSTColumn() = default;
    Q_DISABLE_COPY_MOVE(TVSTColumn)

    QString DisplayText(const TVariant& value) const;

    /// What the value reader is asked for. Without one the cells are empty.
    QString FieldName;
    QString Caption;
    QString DataTypeText;
    int Width = 120;
    Qt::Alignment Alignment = Qt::AlignLeft;
    /// The cells' background and font under style 1.
    QColor Color = clWhite;
    QFont Font = SongFont(12);
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    TSortType SortType = stNumber;
    TDisplayKind DisplayKind = dkText;
    bool Visible = true;
    /// Holds only for a leading run of columns.
    bool Fixed = false;
    bool ReadOnly = false;
    /// In an editable grid, one click opens the cell editor.
    bool Editable = false;
    TVSTFooterColumn FooterColumn{*this};
};

class TVSTColumns
{
public:
    TVSTColumn& Add();
    void Clear() { m_columns.clear(); }
    int Count() const { return int(m_columns.size()); }
    /// Null for an index outside the list, a negative one too.
    TVSTColumn* Items(int index) const;
    TVSTFooterColumn* FooterColumns(int index) const;

private:
    std::vector<std::unique_ptr<TVSTColumn>> m_columns;
};
