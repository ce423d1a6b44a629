#include "refhost/print/ReportTemplate.h"

#include "refhost/store/Files.h"
#include "tests/support/Documents.h"

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QPrintPreviewWidget>
#include <QPushButton>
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
