#pragma once

#include <QStringList>
#include <QVariant>

// Programs other than ours, to write the files that we read and to read the files that we write.

/// Runs a Python script in that folder and gives what it printed. A failure throws.
QString RunPython(const QString& folder, const QString& script, const QStringList& arguments = {});

/// The rows of an .xls file's first sheet as xlrd reads them: each cell a `QString` or a `double`.
QList<QVariantList> ReadWithXlrd(const QString& path);

/// How a spreadsheet program shows the cells (row, column) of an .xls file's first sheet, as xlrd reads their looks:
/// "#,##0.00 宋体9 bold right shrink boxed shaded 22pt", that is the number format, the font, its weight, the
/// alignment, whether a text too wide gets smaller or wraps, the borders and the fill, and the height of the row.
QStringList ReadLooksWithXlrd(const QString& path, const QList<std::pair<int, int>>& cells);

/// The merged ranges of an .xls file's first sheet whose first row is one of those, as "rows 8-8 columns 0-5", sorted.
QStringList ReadMergedWithXlrd(const QString& path, int firstRow = 0, int endRow = 65536);

/// The text as pdftotext reads it, in the order of drawing, white space included. A file that `PdfComplaints` finds
/// fault with throws.
QString ReadPdfText(const QString& path);

/// What a strict reader (qpdf's check) and poppler say against the PDF file as a whole: an object that is not where
/// the cross-reference table says, a stream that is not as long as its /Length, a syntax error. Empty when neither
/// finds fault.
QString PdfComplaints(const QString& path);

/// The complaints about each PDF file below that folder, a line for each file; links are not followed.
QString PdfComplaintsBelow(const QString& folder);

/// The text of each page, without white space, since a table wraps its cells.
QStringList ReadPdfPages(const QString& path);

/// Has xlwt write a workbook to import, and gives its path. `payments` are pairs of a sample agent's id and an amount,
/// in Python: "(13, 1234.5), (12, 80)".
QString WriteDividends(const QString& folder, const QString& payments);
