/*
 * Builds small workbooks with Python scripts in a temporary folder and checks that the C++ reader
 * and the template editor treat them as Python does. Reading tests compare `ReadFirstSheet` on an
 * `.xls` and an `.xlsx` against one expected `Sheet`, so both formats must give the same values.
 * Template tests run the other way: `XlsTemplate` edits a file that xlwt wrote, and xlrd reads the
 * saved result. Bad input must end in an `Exception`, which `FailureOf` turns into its message for
 * the tests to inspect.
 */
#include "refhost/workbook/Workbook.h"

#include "refhost/store/Files.h"
#include "refhost/workbook/Container.h"
#include "refhost/workbook/XlsTemplate.h"
#include "tests/support/Documents.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace refhost;

namespace {

// `save_xls` and `save_xlsx` wrap records and XML that other programs write, but xlwt and openpyxl do not.
constexpr char Prelude[] = R"(
import openpyxl, struct, xlrd, xlwt.CompoundDoc, zipfile
def record(id, data): return struct.pack('<HH', id, len(data)) + data
def bof(kind): return record(0x809, struct.pack('<HH12x', 0x600, kind))
EOF = record(0x0A, b'')
def save_xls(name, shared, cells):
    head = lambda offset: bof(5) + record(0x85, struct.pack('<IBBBB', offset, 0, 0, 1, 0) + b'S') + shared + EOF
    xlwt.CompoundDoc.XlsDoc().save(name, head(len(head(0))) + bof(0x10) + cells + EOF)
def save_xlsx(name, rows, strings=''):
    relation = lambda id, kind, target: f'<Relationship Id="{id}" Type="http://x/{kind}" Target="{target}"/>'
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr('_rels/.rels', f"<Relationships>{relation('a', 'officeDocument', 'xl/book.xml')}</Relationships>")
        archive.writestr('xl/book.xml', '<workbook xmlns:r="r"><sheets><sheet r:id="b"/><sheet r:id="a"/></sheets></workbook>')
        archive.writestr('xl/_rels/book.xml.rels', '<Relationships>' + relation('a', 'worksheet', 'other.xml')
                         + relation('b', 'worksheet', '../data.xml') + relation('c', 'sharedStrings', '/texts.xml') + '</Relationships>')
        archive.writestr('texts.xml', f'<sst>{strings}</sst>')
        archive.writestr('data.xml', f'<worksheet><sheetData>{rows}</sheetData></worksheet>')
def save_both(rows):
    old, new = xlwt.Workbook(), openpyxl.Workbook()
    sheet = old.add_sheet('data')
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            value, format = value if isinstance(value, tuple) else (value, 'General')
            if value is not None:
                sheet.write(r, c, value, xlwt.easyxf(num_format_str=format) if format != 'General' else xlwt.Style.default_style)
                new.active.cell(r + 1, c + 1, value).number_format = format
    old.add_sheet('second').write(0, 0, 'not this one')
    new.create_sheet('second')['A1'] = 'not this one'
    old.save('a.xls')
    new.save('a.xlsx')
)";

// GoogleTest builds a new fixture for each test, so every test has a folder of its own and names
// such as `a.xls` can be reused. Scripts use bare file names; `Path` gives the C++ side the same
// files.
class Workbook : public testing::Test
{
protected:
    // The prelude ends with a line break, so the script must start its statements at column zero
    // to be valid Python.
    QString Python(const char* script) { return RunPython(m_folder.path(), QString(Prelude) + script); }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // An empty result means that the body finished. Anything thrown that is not an `Exception`
    // passes through and fails the test, which `SurvivesDamagedFiles` relies on.
    template <class Body>
    static QString FailureOf(Body body)
    {
        try {
            body();
        } catch (const Exception&) {
            return CurrentExceptionMessage();
        }
        return {};
    }

private:
    QTemporaryDir m_folder;
};

CellValue Text(const QString& text)
{
    return text;
}

TEST_F(Workbook, ReadsWhatXlwtAndOpenpyxlWrite)
{
    Python(R"(
save_both([['007', None, '', '王𠮷', True, (42, '000000'), (42.5, '000000')], [],
           [1, -2, 1234.56, 0.1 + 0.7, 1e12, -0.07], ['长' * 9000, 'x' * 9000]]
          + [[f'第{n}行', f'row {n}'] for n in range(2000)])
)");
    // Columns 1 and 2 of row 0, and the whole of row 1, are missing here because empty cells leave
    // no entry. A whole number under a format of zeros becomes padded text, 42 under `000000`
    // giving `000042`, while 42.5 stays a number. The 9000-character texts are longer than one xls
    // record can hold, so they also test joining the pieces.
    Sheet expected{
        {0, {{0, Text("007")}, {3, Text("王𠮷")}, {4, Text("TRUE")}, {5, Text("000042")}, {6, 42.5}}},
        {2, {{0, 1.0}, {1, -2.0}, {2, 1234.56}, {3, 0.1 + 0.7}, {4, 1e12}, {5, -0.07}}},
        {3, {{0, QString(9000, u'长')}, {1, QString(9000, 'x')}}},
    };
    // Rows 0 to 3 are taken by the cases above, so n = 0 lands in row 4 and n = 1999 in row 2003.
    for (int n = 0; n < 2000; ++n)
        expected[4 + n] = {{0, QString("第%1行").arg(n)}, {1, QString("row %1").arg(n)}};

    EXPECT_TRUE(ReadFirstSheet(Path("a.xls")) == expected);
    EXPECT_TRUE(ReadFirstSheet(Path("a.xlsx")) == expected);
}

TEST_F(Workbook, ReadsFormulaResultsAndRichTexts)
{
    // The first shared text has one 4-byte run and 3 phonetic bytes, 7 in all: 2 end one CONTINUE
    // and 5 begin the next. In the xls, another record stands between the formula in column 4 and
    // the 0x207 record with its text, and the nested substream at the end holds a 99 for column 0
    // that must not replace the real cell. In the xlsx, cells without a reference follow the
    // previous one, so the cell after `G1` is column 7.
    Python(R"py(
cell = lambda id, column, data: record(id, struct.pack('<HHH', 0, column, 0) + data)
formula = lambda column, result: cell(0x06, column, result + bytes(8))
special = lambda kind: struct.pack('<B5xH', kind, 0xFFFF)
# The first text changes from narrow to wide characters at a CONTINUE, and its runs and phonetics cross another.
shared = (record(0xFC, struct.pack('<IIHBHI', 2, 2, 4, 0x0C, 1, 3) + b'ab')
          + record(0x3C, b'\1' + '中文'.encode('utf-16le') + bytes(2)) + record(0x3C, bytes(5) + b'\4\0\0next'))
save_xls('a.xls', shared,
         cell(0xFD, 0, struct.pack('<I', 0)) + cell(0xFD, 1, struct.pack('<I', 1)) + cell(0x204, 2, b'\4\0\0in\r\n')
         + formula(3, struct.pack('<d', 12.5)) + formula(4, special(0)) + record(0x4BC, bytes(10)) + record(0x207, b'\2\0\0' b'01')
         + formula(5, special(3)) + formula(6, special(2)) + cell(0x205, 7, b'\7\1')
         + bof(0x20) + cell(0x203, 0, struct.pack('<d', 99)) + EOF)
save_xlsx('a.xlsx', '<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="inlineStr"><is><t>in_x000D_\n</t></is></c>'
          '<c><f>1</f><v>12.5</v></c><c t="str"><f>1</f><v>01</v></c><c r="G1" t="e"><v>#N/A</v></c><c><f>1</f><v/></c></row>',
          '<si><r><rPr><b/></rPr><t>ab</t></r><r><t>中文</t></r><rPh><t>hint</t></rPh></si><si><t>next</t></si>')
)py");
    const Sheet expected{{0,
                          {{0, Text("ab中文")},
                           {1, Text("next")},
                           {2, Text("in\r\n")},
                           {3, 12.5},
                           {4, Text("01")},
                           {6, CellError()},
                           {7, CellError()}}}};
    EXPECT_TRUE(ReadFirstSheet(Path("a.xls")) == expected);
    // `save_xlsx` lists sheet `b` first, although its relationship comes second and points to
    // `../data.xml`. The reader must therefore follow the sheet order and resolve the target
    // against `xl/`; `other.xml` is never written.
    EXPECT_TRUE(ReadFirstSheet(Path("a.xlsx")) == expected);
}

TEST_F(Workbook, SaysWhyAFileCannotBeRead)
{
    // Most names here say nothing reliable about the format: `encrypted.xlsx` is a renamed copy of
    // the old container. `renamed` swaps the 64-byte name field together with the length byte
    // after it, which counts two bytes a character plus the terminator: 18 for `Workbook`, 10 for
    // `Book`. `wiped.xls` keeps its length and loses only 512 bytes in the middle.
    Python(R"(
save_both([[f'row {n}', n] for n in range(500)])
def write(name, content): open(name, 'wb').write(content)
old, new = open('a.xls', 'rb').read(), open('a.xlsx', 'rb').read()
write('empty', b'')
write('html', b'<html><table></table></html>')
write('half.xls', old[:len(old) // 2])
write('half.xlsx', new[:len(new) // 2])
write('wiped.xls', old[:16384] + bytes(512) + old[16896:])
renamed = lambda name: old.replace('Workbook'.encode('utf-16le').ljust(64, b'\0') + b'\x12',
                                   name.encode('utf-16le').ljust(64, b'\0') + bytes([2 * len(name) + 2]))
write('encrypted.xlsx', renamed('EncryptedPackage'))
write('excel95.xls', renamed('Book'))
save_xls('encrypted.xls', record(0x2F, bytes(6)), b'')
with zipfile.ZipFile('other.zip', 'w') as archive: archive.writestr('readme', 'text')
save_xlsx('bomb.xlsx', ' ' * 70_000_000)
save_xlsx('deep.xlsx', '<a>' * 100_000)
)");
    const std::pair<const char*, const char*> cases[] = {
        {"missing", "无法打开"},   {"empty", "不是Excel"},     {"html", "不是Excel"},       {"other.zip", "不是Excel"},
        {"half.xls", "损坏"},      {"half.xlsx", "损坏"},      {"wiped.xls", "损坏"},       {"deep.xlsx", "损坏"},
        {"encrypted.xls", "加密"}, {"encrypted.xlsx", "加密"}, {"excel95.xls", "格式过旧"}, {"bomb.xlsx", "过大"},
    };
    for (const auto& [name, reason] : cases) {
        // A file that reads without complaint gives an empty message, which contains no reason, so
        // it fails the check too.
        const QString failure = FailureOf([&] { ReadFirstSheet(Path(name)); });
        EXPECT_TRUE(failure.contains(reason)) << name << ": " << failure.toStdString();
    }
}

// Works on its own copy and needs at least one byte, since positions are taken modulo the size.
// One call in ten cuts the data short, possibly to nothing; the others overwrite one to four
// places.
QByteArray Damage(QByteArray bytes, std::mt19937& random)
{
    // Sizes, counts and links lie thickest at the two ends.
    const auto position = [&] {
        // With 5000 bytes, the first choice falls in 0 to 1199, the second in 3800 to 4999, and
        // the third anywhere.
        const qsizetype near = qsizetype(random() % 1200) % bytes.size();
        const qsizetype choices[] = {near, bytes.size() - 1 - near, qsizetype(random() % bytes.size())};
        return choices[random() % 3];
    };
    if (random() % 10 == 0)
        return bytes.first(position());
    for (int count = 1 + random() % 4; count > 0; --count) {
        const qsizetype at = position();
        // Extreme bytes turn counts and offsets into zero or huge values: four `FF` bytes read as
        // 4294967295, or as -1 when signed.
        const char values[] = {0, '\x7F', '\xFF', char(random())};
        const char value = values[random() % 4];
        // The length is cut at the end of the data, so a hit on the last byte changes just that
        // one.
        std::fill_n(bytes.begin() + at, std::min<qsizetype>(1 + random() % 4, bytes.size() - at), value);
    }
    return bytes;
}

// Only an `Exception` may come out: a failed allocation fails the test, and the sanitizers watch for the rest.
TEST_F(Workbook, SurvivesDamagedFiles)
{
    Python("save_both([[f'第{n}行' * 20, n, n + 0.5, n / 7, (n, '0000')] for n in range(60)])");
    const QByteArray xls = ReadWorkbookFile(Path("a.xls"));
    // Damaging the unpacked records and packing them again leaves the container whole, so the
    // damage reaches the record reader instead of being stopped earlier.
    const QByteArray records = UnpackWorkbookStream(xls);
    const QByteArray xlsx = ReadWorkbookFile(Path("a.xlsx"));
    const Sheet intact = ReadFirstSheet(Path("a.xlsx"));

    const QString path = Path("damaged");
    // Opening for writing empties the file, so a shorter content leaves no tail from the round
    // before. The `QFile` closes when the lambda returns, before anything reads the path.
    const auto write = [&](const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    constexpr int rounds = 500;
    // The fixed seed repeats the same damage on every run, so a reported round can be reproduced.
    std::mt19937 random(1);
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QByteArray& content : {Damage(xls, random), PackWorkbookStream(Damage(records, random))}) {
            write(content);
            refused += !FailureOf([&] { ReadFirstSheet(path); }).isEmpty();
            FailureOf([&] { XlsTemplate(path).ToFile(); });
        }
        // An archive has checksums, so it never gives other values.
        write(Damage(xlsx, random));
        // Refusal is fine here, but a read that succeeds must match the intact sheet exactly.
        FailureOf([&] { EXPECT_TRUE(ReadFirstSheet(path) == intact) << "round " << round; });
    }
    // Two xls variants a round make 1000 reads, and more than 100 must be refused. This shows that
    // the damage really hits something.
    EXPECT_GT(refused, rounds / 5);
}

TEST_F(Workbook, AnEditedTemplateKeepsItsLook)
{
    Python(R"(
book = xlwt.Workbook()
sheet = book.add_sheet('form')
sheet.write_merge(0, 0, 0, 2, 'title', xlwt.easyxf('font: name 宋体, height 360'))
sheet.write(1, 0, 'pattern', xlwt.easyxf('borders: left thick', '#,##0.00'))
sheet.write_merge(1, 1, 1, 2, '')
sheet.write_merge(1, 3, 3, 3, 'side')
sheet.write_merge(2, 2, 0, 1, 'deleted')
sheet.write_merge(3, 3, 0, 2, 'foot')
sheet.write_rich_text(4, 0, ['rich ', ('text', xlwt.easyfont('bold on'))])
sheet.write(4, 1, 7)
sheet.col(1).width = 5000
sheet.row(1).height = 700
book.add_sheet('notes').write(0, 0, 'note')
book.save('template.xls')
)");
    // 4109 units and 5000 surrogate pairs make 14109 UTF-16 units, or 28218 bytes. With at most
    // 8224 bytes a record, the text needs several records, and the cuts must not harm the pairs.
    const QString longText = QString(4109, u'长') + QString("𠮷").repeated(5000);
    XlsTemplate book(Path("template.xls"));
    // The arguments are first and last row, so only row 2 goes. `InsertRows` takes a position and
    // a count: zero changes nothing, and two moves `foot` from row 2 to row 4. The setters take
    // the column before the row, unlike xlwt.
    book.DeleteRows(2, 2);
    book.InsertRows(2, 0);
    book.InsertRows(2, 2);
    book.SetNumber(0, 2, 1234.5);
    book.SetText(1, 2, "007");
    book.SetText(0, 3, longText);
    book.SetText(1, 3, "007");
    WriteWholeFile(Path("out.xls"), book.ToFile());

    const QList<QVariantList> expected{{"title", "", "", ""},   {"pattern", "", "", "side"},
                                       {1234.5, "007", "", ""}, {longText, "007", "", ""},
                                       {"foot", "", "", ""},    {"rich text", 7.0, "", ""}};
    EXPECT_TRUE(ReadWithXlrd(Path("out.xls")) == expected);
    // Inserted rows 2 and 3 take height, number format, border and the merge of columns 1 and 2
    // from row 1 above them. xlrd gives merged ranges with exclusive ends: `side` covered rows 1
    // to 3, lost one and gained two, hence (1, 5, 3, 4).
    EXPECT_EQ(Python(R"(
book = xlrd.open_workbook('out.xls', formatting_info=True)
sheet = book.sheet_by_index(0)
look = lambda row: book.xf_list[sheet.cell_xf_index(row, 0)]
font = book.font_list[look(0).font_index]
print(font.name, font.height, sheet.colinfo_map[1].width, [sheet.rowinfo_map[row].height for row in range(1, 5)])
print(book.format_map[look(2).format_key].format_str, look(3).border.left_line_style, sheet.cell_type(2, 1) == xlrd.XL_CELL_TEXT)
print(sorted(sheet.merged_cells))
print(list(sheet.rich_text_runlist_map), book.sheet_by_name('notes').cell_value(0, 0))
)")
                  .toStdString(),
              "宋体 360 5000 [700, 700, 700, 255]\n"
              "#,##0.00 5 True\n"
              "[(0, 1, 0, 3), (1, 2, 1, 3), (1, 5, 3, 4), (2, 3, 1, 3), (3, 4, 1, 3), (4, 5, 0, 3)]\n"
              "[(5, 0)] note");
}

TEST_F(Workbook, ATemplateTakesAllRowsOfTheFormatAndNoMore)
{
    Python("save_both([['head'], ['foot']])");
    XlsTemplate book(Path("a.xls"));
    // 65534 new rows between `head` and `foot` make exactly 65536, with `foot` at index 65535.
    book.InsertRows(1, 65534);
    for (int row = 1; row < 65535; ++row)
        book.SetText(0, row, QString::number(row));
    WriteWholeFile(Path("out.xls"), book.ToFile());

    const QList<QVariantList> rows = ReadWithXlrd(Path("out.xls"));
    ASSERT_EQ(rows.size(), 65536);
    EXPECT_TRUE(rows.sliced(65534) == (QList<QVariantList>{{"65534"}, {"foot"}}));

    // Row 65537 is accepted by the insertion and refused only when the file is built, so
    // `FailureOf` wraps just `ToFile`.
    book.InsertRows(1, 1);
    EXPECT_TRUE(FailureOf([&] { book.ToFile(); }).contains("65536"));
}

} // namespace
