/*
 * Tests the import of dividend rows from Excel, mostly by a round trip: the manager saves its
 * blank template, a Python script copies the heads and adds the test's rows, and the manager reads
 * that workbook back. An import returns 0 once some enterprise has come in, and nonzero when none
 * has. The manager keeps its items from one import to the next within a test, but a result has to
 * be read before the next call puts another in its place.
 */
#include "refhost/services/ImportManager.h"

#include "refhost/store/Files.h"
#include "tests/support/Documents.h"
#include "tests/support/TestHost.h"

using namespace refhost;

namespace {

class Import : public testing::Test
{
protected:
    // Fills in the downloaded template's heads with these rows, which are Python; A, B and C are agents' codes.
    int ImportRows(const QString& rows)
    {
        manager->SaveTemplate();
        // The rows are evaluated as a Python list, so a test picks the type of each cell: '007' is
        // text, 12345 a number, None an empty cell. xlrd reads the .xls template, which openpyxl
        // cannot.
        RunPython(host.dataFolder.path(), R"(
import openpyxl, sys, xlrd
A, B, C = (f'TEST{id:014}' for id in (13, 12, 8))
form = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
book = openpyxl.Workbook()
for row in [form.row_values(n) for n in range(form.nrows)] + eval(sys.argv[2]):
    book.active.append(row)
book.save('filled.xlsx')
)",
                  {SavedTemplate(), '[' + rows + ']'});
        return ImportFile(host.dataFolder.filePath("filled.xlsx"));
    }

    int ImportFile(const QString& path)
    {
        return manager->ImportFile(path, host.services->Get<IUIService>()->NewProgressView());
    }

    // Keeps what follows the first full-width colon, which is the template's path only while the
    // save is the latest result.
    QString SavedTemplate() { return Result().section("：", 1); }

    QString Result()
    {
        const Ref<IErrorInfo> result = manager->GetErrorInfo();
        // A result of the file kind has a path as its text, and the message is inside that file,
        // in GBK.
        return result->GetKind() == RESULTKIND_FILE
                   ? GbkText::FromBytes(ReadWholeFile(result->GetText(), 1 << 20)).ToString()
                   : result->GetText();
    }

    QStringList Items()
    {
        QStringList items;
        for (int index = 0; index < manager->GetItems()->GetCount(); ++index) {
            const Ref<IPLDRItem> item = manager->GetItems()->GetItem(index);
            items += Format("%s %d %s %s", item->GetKJYWRBM().right(2), item->GetSBRC(), item->GetSRE().ToString(4),
                            item->GetSE().ToString(4));
        }
        return items;
    }

    TestHost host;
    // Must stay below host, whose services its initializer uses.
    const Ref<ILXGXHLPLDRManager> manager = host.services->Get<IPLDRService>()->GetPLDRManager();
};

TEST_F(Import, GroupsTheRowsByEnterpriseAndALaterImportReplacesAnEarlier)
{
    ASSERT_EQ(
        ImportRows(
            "[A, '甲', '', '007', 1000, '', 200], [' '], [B, '乙', '外国护照', 12345, '1,234.50', 34.5, 1.005, 'note'],"
            "[f' {A} ', '丙', 201, '008', 0.1 + 0.2, None, 0],"
            // A tax may take the whole taxable income, with or without exempt income.
            "[A, '丁', '', '009', 10, 4, 6], [A, '戊', '', '010', 10, '', 10]"),
        0);
    // A's four rows add up to 1000 + 0.30 + 10 + 10 = 1020.30 and 200 + 0 + 6 + 10 = 216, though
    // B's row and a blank one stand between them and one code has spaces around it. B's tax of
    // 1.005 is rounded up to 1.01.
    EXPECT_EQ(Items(), (QStringList{"13 4 1020.3000 216.0000", "12 1 1234.5000 1.0100"}));
    const IncomeRow row = ObjectOf<ImportItem>(manager->GetItems()->GetItem(1)).data.rows.at(0);
    EXPECT_EQ(
        (QStringList{row.taxpayer.documentType, row.taxpayer.documentNumber, row.month, row.incomeItem, row.remark}),
        (QStringList{Passport, "12345", WorkingMonth, DividendsItem, "note"}));
    // 1234.50 less the exempt 34.50.
    EXPECT_EQ(row.amounts[YNSSDE], Yuan(1200));

    // A's one new row takes the place of its former four, while B's item stays.
    ASSERT_EQ(ImportRows("[A, '甲', '', '007', 5, '', 1]"), 0);
    EXPECT_EQ(Items(), (QStringList{"13 1 5.0000 1.0000", "12 1 1234.5000 1.0100"}));
    EXPECT_TRUE(Result().contains("替换"));
    EXPECT_EQ(host.openProgressWindows, 0);
}

TEST_F(Import, AWrongRowIsNamedAndKeepsItsWholeEnterpriseOut)
{
    // The position in this list fixes the row number expected below. Two head rows and the correct
    // row come first, so these twelve are rows 4 to 15.
    const std::pair<const char*, const char*> wrongRows[] = {
        {"[A, '甲', '', '1', '12元', '', 1]", "收入额“12元”不是数字"},
        {"['', '甲', '', '1', 10, '', 1]", "扣缴义务人编码未填写"},
        {"['nobody', '甲', '', '1', 10, '', 1]", "没有编码为“nobody”的企业"},
        {"[A, '甲', '', '1', '1,5', '', 1]", "收入额“1,5”不是数字"},
        {"[A, '甲', '', '1', 10, '', '=E1/5']", "税额是错误值"},
        {"[A, '甲', '', '1', 10]", "税额未填写"},
        {"[A, '甲', '', '1', -10, '', 0]", "收入额不能小于0"},
        {"[A, '甲', '', '1', 1e300, '', 0]", "收入额过大"},
        {"[A, '甲', '', '1', 10, 5, 6]", "税额与免税所得之和大于收入额"},
        {"[A, '甲', '', '1', 10, 4, 6.01]", "税额与免税所得之和大于收入额"},
        {"[A, '甲', '', 110101199001011234, 10, '', 1]", "证件号码被存成了数字"},
        {"[A, '甲', '借书证', '1', 10, '', 1]", "证件类型“借书证”无法识别"},
    };
    QString rows = "[A, '对', '', '2', 10, '', 1],";
    for (const auto& [row, problem] : wrongRows)
        rows += QString(row) + ',';
    // The last row has no code and follows C's. It counts against the enterprise above it, so C
    // stays out although its own row is correct.
    ASSERT_EQ(
        ImportRows(rows +
                   "[B, '对', '', '2', 10, '', 1], [C, '对', '', '2', 10, '', 1], ['', '同上', '', '3', 10, '', 1]"),
        0);

    EXPECT_EQ(Items(), QStringList{"12 1 10.0000 1.0000"});
    for (int number = 4; const auto& [row, problem] : wrongRows)
        EXPECT_TRUE(Result().contains(Format("第%d行：%s", number++, problem))) << problem;
}

TEST_F(Import, AFileWithNothingToImportChangesNothingAndSaysWhy)
{
    ASSERT_EQ(ImportRows("[A, '甲', '', '1', 10, '', 1]"), 0);
    EXPECT_NE(ImportRows("[A, '甲', '', '1', 'x', '', 1]"), 0);
    EXPECT_TRUE(Result().contains("第3行"));

    // The failed import has replaced the result, so the path needs a new save. It is the third, as
    // each ImportRows made one.
    manager->SaveTemplate();
    const std::pair<QString, const char*> files[] = {
        {SavedTemplate(), "没有数据"},
        {host.TemplateFolder() + "扣缴所得税报告表_导出模板.xls", "没有“扣缴义务人编码”列"},
        {host.TemplateFolder() + "PrinterSet.xml", "不是Excel工作簿"},
    };
    EXPECT_TRUE(files[0].first.endsWith(" (3).xls")) << "a template that may have been filled in is not replaced";
    for (const auto& [path, reason] : files) {
        EXPECT_NE(ImportFile(path), 0);
        EXPECT_TRUE(Result().contains(reason)) << reason;
    }
    EXPECT_EQ(Items(), QStringList{"13 1 10.0000 1.0000"});
    EXPECT_EQ(host.openProgressWindows, 0);
}

TEST_F(Import, AnItemIsRefusedOnceDeclaredOrWithTheDocumentOfSomeoneElse)
{
    const TaxpayerRecord employee = host.books.Taxpayers(PlainAgent).front();
    // The two equal rows of B share one item, so the indexes below are B, C and A. The import
    // takes all three; the refusals come from CheckItem.
    ASSERT_EQ(ImportRows(Format("[B, '甲', '', '1', 10, '', 1], [B, '甲', '', '1', 10, '', 1],"
                                "[C, '甲', '', '1', 10, '', 1], [A, '别人', '', '%s', 10, '', 1]",
                                employee.documentNumber)),
              0);
    const Ref<IPLDRItems> items = manager->GetItems();
    EXPECT_EQ(manager->CheckItem(items->GetItem(0)), 0);
    EXPECT_NE(manager->CheckItem(items->GetItem(1)), 0);
    EXPECT_TRUE(Result().contains("已经申报"));
    EXPECT_NE(manager->CheckItem(items->GetItem(2)), 0);
    EXPECT_TRUE(Result().contains(employee.name));
}

} // namespace
