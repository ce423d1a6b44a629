#pragma once

#include <QStringList>

#include <vector>

class QPageLayout;
class QPagedPaintDevice;

namespace refhost {

/// A titled table, ready to print. Every page shows the title, the head lines, the column heads and its number.
struct TableReport {
    struct Column {
        QString Caption;
        /// In any unit: the columns share the page's width in these proportions.
        double Width = 1;
        /// A number stands at the right and gets smaller type where it does not fit; a text wraps.
        bool IsNumber = false;
    };
    struct Line {
        QString Left;
        QString Right;
    };

    QString Title;
    std::vector<Line> HeadLines;
    std::vector<Column> Columns;
    std::vector<QStringList> Rows;
    /// They follow the last row.
    std::vector<Line> FootLines;
    /// Of the table, in points.
    double FontSize = 8;
};

/// Paints all pages. False when the device did not take them.
bool PaintReport(const TableReport& report, QPagedPaintDevice& device);

/// The content of a PDF file with those pages.
QByteArray ToPdf(const TableReport& report, const QPageLayout& page);

} // namespace refhost
