/*
 * Starts outside programs and turns what they print into Qt values. Run hands back the exit code
 * and both output streams, while RunProgram throws unless the code is 0. The spreadsheet functions
 * go through RunPython, which gets its script as text and prints its results as JSON or line by
 * line. The PDF functions use Run where a bad answer is itself the finding, and RunProgram once a
 * file has passed. No state is kept between calls.
 */
#include "tests/support/Documents.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace {

struct Outcome {
    // Stays -1 for a program that did not start, crashed or ran out of time, so it cannot be
    // mistaken for an exit code of 0 to 255.
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a program to its end, whatever it answers.
Outcome Run(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    // An empty folder leaves the program in the working directory of this process.
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // Waits two minutes at most. The exit status is asked as well, because a crash also counts as
    // finished and its exit code means nothing.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, program + " did not finish: " + process.errorString()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QString RunProgram(const QString& folder, const QString& program, const QStringList& arguments)
{
    const Outcome outcome = Run(folder, program, arguments);
    // The -1 of an unfinished program lands here too, with the reason in `errors`.
    if (outcome.exitCode != 0)
        throw Exception(program + " failed: " + outcome.errors);
    return outcome.output;
}

} // namespace

// With -c, the script finds `arguments` from sys.argv[1] on. UTF-8 mode keeps Chinese text whole
// whatever the locale. Trimming takes off the newline of the last print, so that callers can split
// the output without getting an empty last entry.
QString RunPython(const QString& folder, const QString& script, const QStringList& arguments)
{
    // Debian's Python, which has the packages; another one may come first in the path.
    return RunProgram(folder, "/usr/bin/python3", QStringList{"-X", "utf8", "-c", script} + arguments).trimmed();
}

QList<QVariantList> ReadWithXlrd(const QString& path)
{
    // Anything xlrd writes to its log trips the assertion, so Python exits with an error and
    // RunProgram throws with the warning as its message.
    const QString json = RunPython({}, R"(
import io, json, sys, xlrd
warnings = io.StringIO()
sheet = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=warnings).sheet_by_index(0)
assert not warnings.getvalue(), warnings.getvalue()
print(json.dumps([sheet.row_values(row) for row in range(sheet.nrows)]))
)",
                                   {path});
    QList<QVariantList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(json.toUtf8()).array()) {
        QVariantList& cells = rows.emplace_back();
        // JSON keeps numbers and text apart: 12.5 becomes a double, "007" stays a string with its
        // zeros, and an empty cell is an empty string.
        for (const QJsonValue& cell : row.toArray())
            cells += cell.isDouble() ? QVariant(cell.toDouble()) : QVariant(cell.toString());
    }
    return rows;
}

QStringList ReadLooksWithXlrd(const QString& path, const QList<std::pair<int, int>>& cells)
{
    // Each cell travels as one argument after the path: row 3, column 5 becomes "3,5". The answer
    // has a line for each cell, in the same order.
    QStringList arguments{path};
    for (const auto& [row, column] : cells)
        arguments += Format("%d,%d", row, column);
    // xlrd gives font and row heights in twentieths of a point, hence the division: 180 is 9
    // points, 440 is 22. Four sides of line style 1 count as boxed and four of style 0 add no
    // word; any other mix is spelled out, so a comparison shows what differs. xlrd loads these
    // looks only with formatting_info.
    return RunPython({}, R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
aligned = {0: 'general', 1: 'left', 2: 'center', 3: 'right'}
for cell in sys.argv[2:]:
    row, column = map(int, cell.split(','))
    look = book.xf_list[sheet.cell_xf_index(row, column)]
    font = book.font_list[look.font_index]
    border, fill, align = look.border, look.background, look.alignment
    words = [book.format_map[look.format_key].format_str, f'{font.name}{font.height // 20}']
    words += ['bold'] * font.bold + [aligned.get(align.hor_align, str(align.hor_align))]
    words += ['shrink'] * align.shrink_to_fit + ['wrap'] * align.text_wrapped
    sides = {border.left_line_style, border.right_line_style, border.top_line_style, border.bottom_line_style}
    words += ['boxed'] if sides == {1} else [] if sides == {0} else [f'borders {sorted(sides)}']
    shade = book.colour_map.get(fill.pattern_colour_index)
    words += [] if fill.fill_pattern == 0 else ['shaded'] if shade == (0xEE, 0xEE, 0xEE) else [f'fill {shade}']
    height = sheet.rowinfo_map[row].height if row in sheet.rowinfo_map else sheet.default_row_height
    print(' '.join(words), f'{height // 20}pt')
)",
                     arguments)
        .split('\n');
}

QStringList ReadMergedWithXlrd(const QString& path, int firstRow, int endRow)
{
    // The ends in xlrd's ranges are exclusive, and so is endRow: (8, 9, 0, 6) prints as "rows 8-8
    // columns 0-5". When nothing is merged the output is empty, and skipping empty parts makes
    // that an empty list instead of one empty string.
    return RunPython({}, R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
for first, end, left, right in sorted(sheet.merged_cells):
    if int(sys.argv[2]) <= first < int(sys.argv[3]):
        print(f'rows {first}-{end - 1} columns {left}-{right - 1}')
)",
                     {path, QString::number(firstRow), QString::number(endRow)})
        .split('\n', Qt::SkipEmptyParts);
}

QString ReadPdfText(const QString& path)
{
    // The check comes first because pdftotext can give text, and an exit code of 0, for a damaged
    // file.
    if (const QString complaints = PdfComplaints(path); !complaints.isEmpty())
        throw Exception(complaints);
    // The output is not trimmed here, since ReadPdfPages needs the form feed that closes the last
    // page.
    return RunProgram({}, "pdftotext", {"-raw", path, "-"});
}

QString PdfComplaints(const QString& path)
{
    QStringList complaints;
    // qpdf answers 0 only when it found nothing, and 3 when it could read the file by mending it.
    const Outcome strict = Run({}, "qpdf", {"--check", path});
    // Output on any of these three ways counts, even with an exit code of 0. A qpdf that cannot be
    // started gives -1 and so is reported as a complaint, too.
    if (strict.exitCode != 0 || !strict.errors.isEmpty() || strict.output.contains("WARNING"))
        complaints += Format("qpdf --check %s: exit %d\n%s%s", path, strict.exitCode, strict.output, strict.errors);
    // Poppler reads a damaged file as well as it can, and says so only on its error output.
    const Outcome poppler = Run({}, "pdftotext", {path, "/dev/null"});
    if (poppler.exitCode != 0 || !poppler.errors.isEmpty())
        complaints += Format("pdftotext %s: exit %d\n%s", path, poppler.exitCode, poppler.errors);
    return complaints.join('\n');
}

QString PdfComplaintsBelow(const QString& folder)
{
    QStringList complaints;
    QDirIterator files(folder, {"*.pdf"}, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // The files come in the order of the directory walk, which is not sorted.
        if (const QString complaint = PdfComplaints(files.next()); !complaint.isEmpty())
            complaints += complaint;
    }
    return complaints.join('\n');
}

QStringList ReadPdfPages(const QString& path)
{
    // pdftotext ends each page with a form feed, so "a b\fc\f" splits into "a b", "c" and an empty
    // rest. That rest is dropped, and the pages become "ab" and "c".
    QStringList pages = ReadPdfText(path).split('\f');
    pages.removeLast();
    // simplified() first turns line breaks and other white space into single spaces, so that
    // removing the spaces takes out all of it.
    for (QString& page : pages)
        page = page.simplified().remove(' ');
    return pages;
}

QString WriteDividends(const QString& folder, const QString& payments)
{
    // The brackets make a Python list of the pairs, even of a single one. The pair (13, 1234.5)
    // gives the row TEST00000000000013 with the amount 1234.5 and a fifth of it, 246.9, as tax.
    // The file is saved under a fixed name in `folder`, so a second call there replaces the first
    // workbook.
    RunPython(folder, R"(
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet('data')
rows = [['扣缴义务人编码', '姓名', '证件号码', '收入额', '税额']]
rows += [[f'TEST{id:014}', '股东', '007', yuan, yuan / 5] for id, yuan in eval(sys.argv[1])]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save('dividends.xls')
)",
              {'[' + payments + ']'});
    return folder + "/dividends.xls";
}
