/*
 * Runs tax report generation and the declaration list provider against a TestHost and compares the
 * result text, the log and the stored records. Generation goes through Generate, which loads,
 * builds and hands back the first result text. Where the outcome of single reports matters, a
 * ScriptedGenerator is registered as the host's IGenerateReportData service before the run, and
 * its call list then shows which reports were reached and completed, in order. The list test puts
 * a context with a fixed list in place of the host's own and checks the merged sums.
 */
#include "declare/f_ReportDataGenerator.h"
#include "declare/f_SBList.h"
#include "host/f_CommonIntf.h"
#include "refhost/services/DeclarationServices.h"
#include "tests/support/TestHost.h"

using namespace refhost;

namespace {

const QString Separator = QString(51, '=') + CRLF;

/// Answers the first step as the table says for the report, and records what it was asked to do.
struct ScriptedGenerator : ReportingService<TInterfacedObject<IGenerateReportData>> {
    // An answer that makes GenerateData throw instead of return, so it must differ from the return
    // values the tests use, which are 1, 0 and -1.
    static constexpr int Throws = 99;

    int GenerateData(const Ref<IDeclareInfo>& declaration, Ref<IItems>&, Ref<IItems>&,
                     const Ref<IProgressView>&) override
    {
        // Recorded before the answer is looked up, so a call that throws is listed too. A report
        // with no entry in the answers gives 0.
        calls += declaration->GetReportCode();
        if (answers.value(calls.last()) == Throws)
            throw Exception("broken");
        return answers.value(calls.last());
    }
    int CompleteData(const Ref<IDeclareInfo>&, const Ref<IProgressView>&) override
    {
        calls += "completed";
        return 0;
    }

    QHash<QString, int> answers;
    QStringList calls;
};

QString Generate(TestHost& host)
{
    // Without this, a second run on the same host could return the text of the first.
    host.results.clear();
    TTaxReportDataGenerator generator;
    EXPECT_TRUE(generator.LoadData() && generator.BuildTaxData());
    EXPECT_EQ(host.openProgressWindows, 0);
    return host.results.empty() ? QString() : host.results.front().text;
}

TEST(Generator, NamesThePeopleBehindAFailure)
{
    TestHost host;
    host.SwitchAgent(WrongIncomeAgent);
    EXPECT_EQ(Generate(host),
              Separator + "扣缴所得税报告表生成失败，详细信息如下：\r\n" + Separator +
                  "生成申报数据的所得月份：2026年11月\r\n" + Separator + "收入数据不完整或有错误。\r\n\r\n" +
                  Separator +
                  "以下纳税人没有填报收入数据：\r\n"
                  "   证照类型[外国护照] 证照号码[000000000000030004] 姓名[测试丁]\r\n\r\n共1个纳税人\r\n" +
                  Separator + Separator +
                  "以下纳税人填报数据有错误：\r\n"
                  "   证照类型[居民身份证] 证照号码[000000000000030001] 姓名[测试甲] 原因：收入额和税额不能小于0。\r\n"
                  "\r\n\r\n\r\n");
    // A failed generation must leave the declaration marked, so that it is built again next time.
    EXPECT_TRUE(host.Stored(WrongIncomeAgent).needsBuild);
}

TEST(Generator, LeavesOtherMonthsAlone)
{
    TestHost host;
    // Loading and building still succeed for October; there is just no result to show, and the
    // declaration keeps its mark.
    host.SwitchMonth("202610");
    EXPECT_EQ(Generate(host), "");
    EXPECT_TRUE(host.Stored(FourReportsAgent).needsBuild);
}

TEST(Generator, PlainPathGoesOnAfterAFailureButMergeModeStops)
{
    TestHost host;
    const auto generator = Make<ScriptedGenerator>();
    host.services->Set<IGenerateReportData>(generator);
    generator->answers = {{REPORT_SB0639, ScriptedGenerator::Throws}, {REPORT_SB0611, 1}, {REPORT_SB0603, -1}};

    const QString text = Generate(host);
    // SB0639 throws and SB0603 answers -1, so neither is completed. SB0636 has no entry and
    // answers 0, SB0611 answers 1, and both are completed, which makes the two success texts
    // below. Only the exception reaches the log; the -1 does not.
    EXPECT_EQ(generator->calls, (QStringList{"SB0639", "SB0636", "completed", "SB0611", "completed", "SB0603"}));
    EXPECT_EQ(text.count("生成成功！"), 2);
    EXPECT_EQ(host.log, QStringList{"[TTaxReportDataGenerator.DoGenerateReportData]broken"});

    host.settings.mergeMode = true;
    // In merge mode an answer of 1 stops the run just as an exception does, although the plain
    // path completes such a report. SB0603 is then never asked, and the success of SB0636 is not
    // reported either.
    for (const int answer : {1, ScriptedGenerator::Throws}) {
        generator->calls.clear();
        generator->answers[REPORT_SB0611] = answer;
        EXPECT_TRUE(Generate(host).endsWith(Separator + "生成申报数据的所得月份：2026年11月\r\n\r\n\r\n\r\n"));
        EXPECT_EQ(generator->calls, (QStringList{"SB0636", "completed", "SB0611"}));
    }
}

TEST(Generator, MergeModePassesOverAReportWithNothingToGenerate)
{
    TestHost host;
    host.settings.mergeMode = true;
    // Stored gives a record to change, and only Save puts the cleared mark into the books. The run
    // must then go on to SB0611 instead of stopping at a report that has nothing to do.
    DeclarationRecord generated = host.Stored(FourReportsAgent, REPORT_SB0636);
    generated.needsBuild = false;
    host.books.Save(generated);
    const auto generator = Make<ScriptedGenerator>();
    host.services->Set<IGenerateReportData>(generator);

    // Two reports are completed, but merge mode announces them with a single success text.
    EXPECT_EQ(Generate(host).count("生成成功！"), 1);
    EXPECT_EQ(generator->calls, (QStringList{"SB0611", "completed", "SB0603", "completed"}));
}

TEST(Generator, AProgressStepThatFailsFailsItsDeclarationAndAWindowThatCannotCloseTheRun)
{
    // A failing EndStep costs the declaration its success text while BuildTaxData still returns
    // true; a failing Close makes the whole run return false and show no result. In the third case
    // the report and EndStep both fail, and both errors must be logged, so that the second does
    // not hide the first.
    const struct {
        bool mergeMode;
        const char* failing;
        const char* throws; // the report whose first host step fails; SB0639 comes first
        bool built;
        QStringList log;
    } cases[] = {
        {false, "EndStep", "", true, {"[TTaxReportDataGenerator.DoGenerateReportData]EndStep failed"}},
        {true, "EndStep", "", true, {"[TTaxReportDataGenerator.DoBIMSGenerateReportData]EndStep failed"}},
        {false,
         "EndStep",
         REPORT_SB0639,
         true,
         {"[IProgressView.EndStep]EndStep failed", "[TTaxReportDataGenerator.DoGenerateReportData]broken"}},
        {false, "Close", "", false, {"[TTaxReportDataGenerator.BuildTaxData]Close failed"}},
    };
    for (const auto& [mergeMode, failing, throws, built, log] : cases) {
        TestHost host;
        const auto hostGenerator = Make<ScriptedGenerator>();
        hostGenerator->answers = {{throws, ScriptedGenerator::Throws}};
        host.services->Set<IGenerateReportData>(hostGenerator);
        host.settings.mergeMode = mergeMode;
        host.failingProgress = failing;
        host.SwitchAgent(FourReportsAgent);

        TTaxReportDataGenerator generator;
        EXPECT_TRUE(generator.LoadData());
        EXPECT_EQ(generator.BuildTaxData(), built) << failing;
        // Compares only the first entries, since later declarations may log the same failure
        // again.
        EXPECT_EQ(host.log.mid(0, log.size()), log) << failing;
        if (built) {
            ASSERT_EQ(host.results.size(), 1u);
            EXPECT_FALSE(host.results.front().text.contains("生成成功！"));
            EXPECT_EQ(host.openProgressWindows, 0);
        } else {
            EXPECT_TRUE(host.results.empty());
        }
    }
}

TEST(SBList, MergesIntoCopiesOfTheSameMonth)
{
    struct FixedContext : DeclarationContext {
        using DeclarationContext::DeclarationContext;
        Ref<IDeclareInfos> GetSBList() override { return list; }
        Ref<IDeclareInfos> list;
    };
    // Payable is twice and paid three times the income, and the person-times are one more than the
    // taxpayers, so a sum taken from the wrong field gives a wrong number.
    const auto record = [](const char* month, const char* report, double income, int people, const char* item) {
        return DeclarationRecord{.key = {1, month, report},
                                 .income = Yuan(income),
                                 .payable = Yuan(income * 2),
                                 .paid = Yuan(income * 3),
                                 .taxpayers = people,
                                 .personTimes = people + 1,
                                 .incomeItems = {item}};
    };
    TestHost host;
    const auto context = Make<FixedContext>(host.books);
    context->list = Make<DeclarationList>(
        std::vector{record("202601", REPORT_SB0636, 0.0002, 2, "b"), record("202601", REPORT_SB0603, 0.0001, 3, "a"),
                    record("202601", REPORT_SB0611, 500, 1, "c"), record("202601", REPORT_SB0639, 7, 1, "d"),
                    record("202602", REPORT_SB0611, 9, 1, "e")});
    host.services->Set<ISBInfo>(context);
    // Outside merge mode the provider hands on the very list it got, not a copy.
    EXPECT_EQ(TSBListProvider::GetSBList(), context->list);

    host.settings.mergeMode = true;
    TSBListProvider::GetSBList(); // must leave nothing behind for the next call
    const auto merged = DeclarationsOf(TSBListProvider::GetSBList());
    ASSERT_EQ(merged.size(), 1u);
    // 0.0002 + 0.0001 + 500. The 7 of SB0639 and the 9 of the following month stay out of the sum
    // and get no entry of their own.
    EXPECT_EQ(merged[0]->GetSRE(), Yuan(500.0003));
    EXPECT_EQ(merged[0]->GetSJYNSE(), Yuan(1000.0006));
    EXPECT_EQ(merged[0]->GetYJSE(), Yuan(1500.0009));
    // Person-times add up, 3 + 4 + 2, while the taxpayers below are 3, the largest of 2, 3 and 1,
    // and not their sum of 6.
    EXPECT_EQ(merged[0]->GetNSRRC(), 9);
    EXPECT_EQ(merged[0]->GetNSRS(), 3);
    QString items;
    for (int index = 0; index < merged[0]->GetSBCBItems()->GetCount(); ++index)
        items += merged[0]->GetSBCBItems()->GetObject(index).As<ISBCBItem>()->GetSDXM();
    // The items were listed as b, a, c and must come out in sorted order.
    EXPECT_EQ(items, "abc");
}

} // namespace
