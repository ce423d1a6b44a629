#include "tests/support/TestHost.h"

using namespace refhost;

namespace {

QStringList IncomeItemsOf(const std::vector<IncomeRow>& rows)
{
    QStringList items;
    for (const IncomeRow& row : rows)
        items += row.incomeItem + ' ' + row.taxpayer.documentNumber;
    return items;
}

// What was paid for the declaration before it was corrected still counts.
TEST(Filing, AnAcceptedCorrectionOwesOnlyTheTaxThatWasNotPaidYet)
{
    TestHost host;
    const struct {
        const char* month;
        Money change;
        int state;
    } cases[] = {
        {"202610", Money(), SBSTATE_PAID},
        {"202609", Yuan(0.01), SBSTATE_DECLARED_UNPAID},
        {"202608", Yuan(-0.01), SBSTATE_PAID},
    };
    for (const auto& [month, change, state] : cases) {
        SCOPED_TRACE(month);
        const DeclarationKey key{LargeAgent, month};
        const DeclarationRecord before = host.Stored(LargeAgent, REPORT_SB0603, month);
        ASSERT_EQ(before.state, SBSTATE_PAID);
        ASSERT_GT(before.paid, Money());
        ASSERT_EQ(before.paid, before.payable);

        host.books.StartCorrection(key);
        DeclarationRecord corrected = host.Stored(LargeAgent, REPORT_SB0603, month);
        corrected.payable += change;
        host.books.Save(corrected);
        host.books.SendByNetwork({key});
        host.books.FetchFeedback({key});

        const DeclarationRecord answered = host.Stored(LargeAgent, REPORT_SB0603, month);
        EXPECT_EQ(answered.type, SBTYPE_CORRECTION);
        EXPECT_EQ(answered.state, state);
        EXPECT_EQ(answered.paid, before.paid);
    }
}

TEST(Filing, IncomeIsEnteredOnlyWithTheGenerationThatTakesIt)
{
    TestHost host;
    // Its wages are wrong, so that no generation of its month can succeed.
    const DeclarationKey key{WrongIncomeAgent, WorkingMonth};
    const QStringList rowsBefore = IncomeItemsOf(host.books.Rows(key));
    const size_t taxpayersBefore = host.books.Taxpayers(WrongIncomeAgent).size();
    ASSERT_FALSE(rowsBefore.isEmpty());

    IncomeRow dividend{{.documentNumber = "110101199001010011", .name = "新股东"}, WorkingMonth, DividendsItem};
    dividend.amounts[SRE] = dividend.amounts[YNSSDE] = Yuan(1000);
    dividend.amounts[YNSE] = dividend.amounts[SJYNSE] = Yuan(200);
    EXPECT_THROW(host.books.EnterAndGenerate(key, {dividend}), Exception);

    EXPECT_EQ(IncomeItemsOf(host.books.Rows(key)), rowsBefore);
    EXPECT_EQ(host.books.Taxpayers(WrongIncomeAgent).size(), taxpayersBefore);
    EXPECT_TRUE(host.Stored(WrongIncomeAgent).needsBuild);
}

} // namespace
