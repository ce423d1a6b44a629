#include "refhost/print/ReportTemplate.h"

#include "refhost/store/Files.h"
#include "tests/support/Documents.h"

#include "platform/Look.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace refhost;

namespace {

class Printing : public testing::Test
{
protected:
    // Each file printed is whole, also where the test reads none of it.
    void TearDown() override
    {
        if (const QString complaints = PdfComplaintsBelow(folder.path()); !complaints.isEmpty())
            ADD_FAILURE() << complaints.toStdString();
    }

    static PrintJob Job(const QString& name, int rows = 1)
    {
        PrintJob job{{"标题", {{"head-left", "head-right"}}, {{"姓名", 1}, {"金额", 1, true}}, {}, {{"foot-line"}}},
                     name};
        for (int row = 0; row < rows; ++row)
            job.Report.Rows.push_back({QString(row % 7 ? "<%1>" : "<%1>\nsecond line").arg(row), "1.00"});
        return job;
    }

    // Runs one command from an event loop, as a click would.
    static void Command(const std::function<void()>& body)
    {
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            body();
            QTimer::singleShot(1, &loop, &QEventLoop::quit);
        });
        loop.exec();
    }

    ReportPrinter::Outcome PreviewAndPress(PrintJob job, const QString& caption)
    {
        QTimer::singleShot(0, [caption] {
            QWidget* dialog = QApplication::activeModalWidget();
            EXPECT_EQ(dialog->findChild<QPrintPreviewWidget*>()->orientation(), QPageLayout::Landscape);
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == caption)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        job.Preview = job.ShowSettings = true;
        return printer.Print(job);
    }

    QStringList Files() const { return QDir(folder.filePath("pdf")).entryList(QDir::Files); }

    QTemporaryDir folder;
    QStringList messages;
    ReportPrinter printer{folder.filePath("pdf"), [this](const QString& text) { messages += text; },
                          [] { return PrintDevices{.HasDisplay = true}; }};
};

TEST_F(Printing, EveryPageHasItsHeadsAndNumberAndEveryRowIsPrintedOnce)
{
    printer.Print(Job("long", 150));

    const QStringList pages = ReadPdfPages(folder.filePath("pdf/long.pdf"));
    ASSERT_GT(pages.size(), 3);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const char* text : {"标题", "head-left", "head-right", "姓名金额"})
            EXPECT_TRUE(pages[page].contains(text)) << text << " on page " << page;
        EXPECT_TRUE(pages[page].contains(QString("第%1页共%2页").arg(page + 1).arg(pages.size())));
        EXPECT_EQ(pages[page].contains("foot-line"), page + 1 == pages.size());
    }
    for (int row = 0; row < 150; ++row)
        EXPECT_EQ(pages.join("").count(QString("<%1>").arg(row)), 1) << row;
}

// The foot lines stay with the last row: where the rows fill the last page, so that they fit there but the foot lines
// do not, the last row moves on with them.
TEST_F(Printing, TheLastRowOfAFullPageMovesOnWithTheFootLines)
{
    const auto job = [](int rows, int footLines) {
        PrintJob job = Job(QString("%1 rows").arg(rows), 0);
        for (int row = 0; row < rows; ++row)
            job.Report.Rows.push_back({QString("<%1>").arg(row), "1.00"});
        job.Report.FootLines.assign(size_t(footLines), {"foot-line"});
        return job;
    };
    static const QRegularExpression pageObject(R"(/Type\s*/Page\b)");
    int full = 1; // the most rows that one page holds
    while (full < 1000 && QString::fromLatin1(ToPdf(job(full + 1, 0).Report, job(0, 0).Page)).count(pageObject) == 1)
        ++full;

    printer.Print(job(full, 2));
    const QStringList moved = ReadPdfPages(folder.filePath(QString("pdf/%1 rows.pdf").arg(full)));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_TRUE(moved[0].contains(QString("<%1>").arg(full - 2)) && !moved[0].contains(QString("<%1>").arg(full - 1)));
    EXPECT_FALSE(moved[0].contains("foot-line"));
    EXPECT_TRUE(moved[1].contains(QString("<%1>1.00foot-linefoot-line第2页共2页").arg(full - 1)))
        << moved[1].toStdString();

    // Two rows fewer leave room for the foot lines.
    printer.Print(job(full - 2, 2));
    const QStringList kept = ReadPdfPages(folder.filePath(QString("pdf/%1 rows.pdf").arg(full - 2)));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].contains(QString("<%1>1.00foot-linefoot-line第1页共1页").arg(full - 3)))
        << kept[0].toStdString();
}

// Outside the 16-bit plane, in a bold title and in table cells, characters whose glyph draws a radical too, and on
// every page. Neither a cell that leaves nothing to see, nor a title that is emboldened by drawing it twice, stops the
// rest from being found.
TEST_F(Printing, EveryDrawnCharacterCanBeFoundInTheFile)
{
    // This font has no bold face, and only it has the first character.
    ASSERT_EQ(QFontDatabase::styles("DejaVu Math TeX Gyre"), QStringList{"Regular"});
    PrintJob job = Job("names", 0);
    job.Report.Title = "𝓐𠮷野家";
    const QString zeroWidthSpace(QChar(0x200B));
    const QStringList names{"𠮷祥", "金马", "𩸽𠮟𠮷", zeroWidthSpace, "王" + zeroWidthSpace + "𠮷", "李四"};
    for (int row = 0; row < 60; ++row)
        job.Report.Rows.push_back({names[row % names.size()], QString::number(row) + ".00"});
    printer.Print(job);

    const QStringList pages = ReadPdfPages(folder.filePath("pdf/names.pdf"));
    ASSERT_GE(pages.size(), 2);
    for (qsizetype page = 0; page < pages.size(); ++page) {
        EXPECT_TRUE(pages[page].startsWith("𝓐𠮷野家")) << pages[page].toStdString();
        EXPECT_TRUE(pages[page].contains(QString("第%1页共%2页").arg(page + 1).arg(pages.size())));
    }
    const QString all = pages.join("");
    for (int row = 0; row < 60; ++row) {
        const QString name = QString(names[row % names.size()]).remove(zeroWidthSpace);
        EXPECT_TRUE(all.contains(Format("%s%d.00", name, row))) << row << " in " << all.toStdString();
    }
}

// Where a font draws two characters with one glyph, the file names it by the ordinary one: the unified ideograph rather
// than a radical or a compatibility form. Cells that draw only spaces or nothing, however many, and a name typed in
// radicals change nothing else that the file reads.
TEST_F(Printing, CharactersThatShareAGlyphAreFoundAsTheOrdinaryOne)
{
    const QString ideographicSpace(QChar(0x3000));
    const QString zeroWidthSpace(QChar(0x200B));
    std::vector<QStringList> blankCells(8, {ideographicSpace, ideographicSpace});
    blankCells.insert(blankCells.end(), 10, {zeroWidthSpace, zeroWidthSpace});
    const char32_t noFontHasIt = 0x10FFFD;
    const std::vector<QStringList> missingGlyphs(10, QStringList(2, QString::fromUcs4(&noFontHasIt, 1)));
    const struct {
        const char* Case;
        std::vector<QStringList> Rows;
        QString Read;
    } cases[] = {
        {"blank cells", blankCells, ""},
        {"missing glyphs", missingGlyphs, ""},
        {"compatibility ideograph", {{QString(QChar(0xF900)), "金"}}, QString(QChar(0x8C48)) + "金"},
        {"name in radicals", {{QString(QChar(0x2FA6)) + QChar(0x2EE2), "1.00"}}, "金马1.00"},
        {"name with a space", {{"甲" + ideographicSpace + "乙", "1.00"}}, "甲乙1.00"},
    };
    const std::vector<QStringList> rows{
        {"金𠮷祥", "2.00"}, {"金马", "3.00"}, {"金牛", "4.00"}, {"鱼", "5.00"}, {"人月页", "6.00"}};
    for (const auto& each : cases) {
        PrintJob job = Job(each.Case, 0);
        job.Report.Rows = each.Rows;
        job.Report.Rows.insert(job.Report.Rows.end(), rows.begin(), rows.end());
        printer.Print(job);

        const QString page = ReadPdfPages(folder.filePath(QString("pdf/%1.pdf").arg(each.Case))).value(0);
        EXPECT_TRUE(page == "标题head-righthead-left姓名金额" + each.Read +
                                "金𠮷祥2.00金马3.00金牛4.00鱼5.00人月页6.00foot-line第1页共1页")
            << each.Case << ": " << page.toStdString();
    }
}

QString Characters(std::initializer_list<char32_t> characters)
{
    return QString::fromUcs4(std::data(characters), qsizetype(characters.size()));
}

// Where the report font draws several characters with one glyph, each reads as the one that was drawn, in the title,
// the head lines and the cells; where one file draws several of them, each reads as itself all the same.
TEST_F(Printing, ACharacterThatSharesItsGlyphReadsAsTheOneDrawn)
{
    const struct {
        const char* Case;
        QString Title;
        QStringList Cells;
        QString Read;
    } cases[] = {
        {"glue", "青岛橡胶有限公司", {"阿胶", "壿幐曶槩"}, "阿胶1.00壿幐曶槩1.00"},
        {"punctuation", "１～６月", {"／｀〈〉", "・–", "➀"}, "／｀〈〉1.00・–1.00➀1.00"},
        {"outside the plane",
         "标题" + Characters({0x2967F}),
         {Characters({0x29FCE, 0x29FD7}), Characters({0x20984})},
         Characters({0x29FCE, 0x29FD7}) + "1.00" + Characters({0x20984}) + "1.00"},
        // A compatibility ideograph may read as its ordinary form, here U+5349.
        {"compatibility ideograph outside the plane",
         "标题",
         {Characters({0x20984, 0x2F82C}), "卉"},
         Characters({0x20984}) + "卉1.00卉1.00"},
        {"both in one file",
         "㬵胶",
         {"胶", "㬵", "瑨" + Characters({0x24A01}), "〜～"},
         "胶1.00㬵1.00瑨" + Characters({0x24A01}) + "1.00〜～1.00"},
    };
    for (const auto& each : cases) {
        PrintJob job = Job(each.Case, 0);
        job.Report.Title = each.Title;
        job.Report.HeadLines = {{each.Title, ""}};
        for (const QString& cell : each.Cells)
            job.Report.Rows.push_back({cell, "1.00"});
        job.Report.FootLines.clear();
        printer.Print(job);

        const QStringList pages = ReadPdfPages(folder.filePath(QString("pdf/%1.pdf").arg(each.Case)));
        EXPECT_TRUE(pages == QStringList{each.Title + each.Title + "姓名金额" + each.Read + "第1页共1页"})
            << each.Case << ": " << pages.join('|').toStdString();
    }
}

// Every group of characters that the report font draws with one glyph, taken from the font itself: one member of each
// group in one file, the one that the font's own map does not name; and every member of each group in another.
TEST_F(Printing, EveryCharacterOfTheFontReadsAsItselfWhateverElseItsGlyphDraws)
{
    const QRawFont font = QRawFont::fromFont(SongFont(80));
    std::map<quint32, QList<char32_t>> groups;
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        const QChar::Category category = QChar::category(character);
        if (QChar::isSpace(character) || QChar::isMark(character) || category == QChar::Other_Control ||
            category == QChar::Other_Format || category == QChar::Other_Surrogate ||
            category == QChar::Other_NotAssigned)
            continue;
        const QList<quint32> glyph = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
        if (glyph.size() == 1 && glyph[0] != 0)
            groups[glyph[0]] += character;
    }
    std::erase_if(groups, [](const auto& group) { return group.second.size() < 2; });
    ASSERT_GT(groups.size(), 400u);

    // A radical or a compatibility ideograph may read as its ordinary form: another ideograph of its group, or its
    // decomposition.
    const auto isRadical = [](char32_t c) { return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x31C0 && c <= 0x31EF); };
    const auto isCompatibility = [](char32_t c) {
        return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
    };
    const auto readsAs = [&](const QString& read, char32_t drawn, const QList<char32_t>& group) {
        const QString itself = QString::fromUcs4(&drawn, 1);
        const QList<uint> ordinary = read.toUcs4();
        return read == itself || ((isRadical(drawn) || isCompatibility(drawn)) && ordinary.size() == 1 &&
                                  (read == itself.normalized(QString::NormalizationForm_KC) ||
                                   (group.contains(ordinary[0]) && QChar::script(ordinary[0]) == QChar::Script_Han &&
                                    !isRadical(ordinary[0]) && !isCompatibility(ordinary[0]))));
    };
    for (const bool wholeGroups : {false, true}) {
        const QString name = wholeGroups ? "whole groups" : "one of each";
        PrintJob job = Job(name, 0);
        job.Report.FootLines.clear();
        std::vector<std::pair<char32_t, const QList<char32_t>*>> drawn;
        for (const auto& [glyph, group] : groups) {
            for (const char32_t character : wholeGroups ? group : group.mid(group.size() - 1))
                drawn.emplace_back(character, &group);
        }
        for (size_t row = 0; row < drawn.size(); ++row)
            job.Report.Rows.push_back({QString::fromUcs4(&drawn[row].first, 1), QString("<%1>").arg(row)});
        printer.Print(job);

        QString cells;
        const QStringList pages = ReadPdfPages(folder.filePath(QString("pdf/%1.pdf").arg(name)));
        for (qsizetype page = 0; page < pages.size(); ++page) {
            const QString heads = "标题head-righthead-left姓名金额", number = QString("第%1页共%2页").arg(page + 1);
            EXPECT_TRUE(pages[page].startsWith(heads) && pages[page].endsWith(number.arg(pages.size())));
            cells += pages[page].mid(heads.size()).chopped(number.arg(pages.size()).size());
        }
        static const QRegularExpression cell("(.*?)<(\\d+)>");
        size_t row = 0;
        int misread = 0;
        for (const QRegularExpressionMatch& match : cell.globalMatch(cells)) {
            ASSERT_EQ(match.captured(2).toULongLong(), row) << name.toStdString();
            const auto& [character, group] = drawn[row++];
            if (!readsAs(match.captured(1), character, *group) && ++misread <= 20) {
                ADD_FAILURE() << name.toStdString() << ": U+" << QString::number(character, 16).toStdString()
                              << " reads as " << match.captured(1).toStdString();
            }
        }
        EXPECT_EQ(row, drawn.size()) << name.toStdString();
        EXPECT_EQ(misread, 0) << name.toStdString();
    }
}

// The report is drawn without shaping, and so draws a letter and its accent composed, and leaves out a variation
// selector, which would draw a box: in the title, either side of a head or foot line, a column head and a cell, and
// at each end of both ranges of selectors.
TEST_F(Printing, AnAccentSitsOnItsLetterAndAVariationSelectorDrawsNothing)
{
    PrintJob job = Job("composed", 0);
    job.Report.Title = "Cafe" + Characters({0x301});
    job.Report.HeadLines = {{"e" + Characters({0x301, 0xFE0F}), "u" + Characters({0x308, 0xFE0F})}};
    job.Report.Columns[0].Caption = "姓" + Characters({0xFE0F}) + "名";
    job.Report.Rows = {{"葛" + Characters({0xE0100}) + "城", "1.00"},
                       {"a" + Characters({0xFE00}) + "b", "2.00"},
                       {"c" + Characters({0xFE0F}) + "d", "3.00"},
                       {"g" + Characters({0xE01EF}) + "h", "4.00"}};
    job.Report.FootLines = {{"o" + Characters({0x301, 0xFE0F}), "n" + Characters({0x303, 0xFE0F})}};
    printer.Print(job);

    const QStringList lines = ReadPdfText(folder.filePath("pdf/composed.pdf")).split('\n');
    EXPECT_EQ(lines.mid(0, 10),
              QStringList({"Café", "ü", "é", "姓名 金额", "葛城 1.00", "ab 2.00", "cd 3.00", "gh 4.00", "ñ", "ó"}))
        << lines.join('|').toStdString();
}

TEST_F(Printing, ARunWritesAFileForEachJobAndSaysWhereOnce)
{
    Command([&] {
        EXPECT_EQ(PreviewAndPress(Job("../same"), "保存为PDF"), ReportPrinter::Outcome::Done);
        printer.Print(Job("../same"));
    });
    EXPECT_TRUE(QDir(folder.filePath("pdf")).entryList(QDir::Files | QDir::Hidden) ==
                QStringList({".._same (2).pdf", ".._same.pdf"}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(folder.filePath("pdf")));
}

TEST_F(Printing, ACancelledPreviewDropsItsRunButNotTheNext)
{
    Command([&] {
        EXPECT_EQ(PreviewAndPress(Job("first"), "取消"), ReportPrinter::Outcome::Cancelled);
        QDialog message;
        QTimer::singleShot(1, &message, &QDialog::accept);
        message.exec();
        EXPECT_EQ(printer.Print(Job("second")), ReportPrinter::Outcome::DroppedWithItsRun);
    });
    Command([&] { printer.Print(Job("third")); });
    EXPECT_TRUE(Files() == QStringList{"third.pdf"});
}

TEST_F(Printing, AFolderThatCannotBeWrittenIsAFailure)
{
    WriteWholeFile(folder.filePath("pdf"), "a file in the folder's place");
    EXPECT_THROW(printer.Print(Job("report")), Exception);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Printing, TheTemplateFilesDecideTheReportAndAFaultInThemIsNamed)
{
    const Ref<MemDataSet> data = Make<MemDataSet>();
    data->AddField("NAME", FIELDTYPE_TEXT, 10, 0);
    data->AddField("TAX", FIELDTYPE_FLOAT, 0, 0);
    ASSERT_TRUE(data->Open());
    for (const double tax : {1.005, 0.035}) {
        data->Append();
        data->SetString("NAME", "a");
        data->SetFloat("TAX", tax);
        data->Post();
    }
    data->SetGetTextProc("NAME", [](const QString& value) { return value.toUpper(); });
    const Ref<ReportParams> params = Make<ReportParams>();
    params->SetParam(GbkText("who"), GbkText("{who}公司"));

    const auto fill = [&](const QString& changedFile = {}, const QByteArray& content = {}) {
        QMap<QString, QByteArray> files{
            {"form", R"(<report title="of {who}"/>)"},
            {"config", R"(<config columns="columns" fontSize="7"/>)"},
            {"printer", R"(<printer paper="A3" orientation="portrait" margin="5"/>)"},
            {"columns", R"(<columns><column field="NAME" width="1" shows="text" totalsLabel="all"/>
                <column field="TAX" width="1" shows="sum"/><column field="TAX" width="1" shows="rate"/></columns>)"}};
        if (!changedFile.isEmpty())
            files[changedFile] = content;
        for (const QString& name : files.keys())
            WriteWholeFile(folder.filePath(name), files[name]);
        return FillTemplate({folder.filePath("form"), folder.filePath("config"), folder.filePath("printer")}, *data,
                            *params);
    };

    const PrintJob job = fill();
    EXPECT_TRUE(job.Report.Title == "of {who}公司");
    EXPECT_EQ(job.Page.pageSize().id(), QPageSize::A3);
    EXPECT_TRUE(job.Report.Rows ==
                (std::vector<QStringList>{{"A", "1.01", "100.5%"}, {"A", "0.04", "3.5%"}, {"all", "1.04", ""}}));

    EXPECT_THROW(fill("form", "<report>"), Exception);
    EXPECT_THROW(fill("form", R"(<report title="{unknown}"/>)"), Exception);
    EXPECT_THROW(fill("printer", R"(<printer paper="A9" orientation="portrait" margin="5"/>)"), Exception);
    EXPECT_THROW(fill("columns", R"(<columns><column field="NONE" width="1" shows="sum"/></columns>)"), Exception);
}

} // namespace
