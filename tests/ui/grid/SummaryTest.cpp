#include "ui/grid/VstSummary.h"

#include "tests/support/TestHost.h"
#include "tests/ui/grid/GridRows.h"

#include <gtest/gtest.h>

namespace {

class Summary : public testing::Test
{
protected:
    std::string Footer()
    {
        TVSTDataSummary(data).Calculate(onGetFooterValue);
        return data.FooterValues.join('|').toStdString();
    }

    TestHost host;
    ScopedLocale locale{"zh_CN"};
    TVSTData data;
    TGetFooterValueEvent onGetFooterValue;
};

/// Publishes nothing, as a host's objects do not.
struct HostRow : TInterfacedObject<IBusinessObject> {
    QString GetValueByName(const QString& name) override { return name == "Value" ? "2.25" : ""; }
    void Assign(const Ref<IBusinessObject>&) override {}
};

} // namespace

TEST_F(Summary, ComputesAndFormatsEveryKind)
{
    const TDateTime day = ToDateTime(QDate(2026, 3, 9));
    const struct {
        TSummaryKind kind;
        const char* format;
        std::vector<TVariant> values;
        QString text;
    } cases[] = {
        {skNone, "0", {1}, ""},
        {skCount, "", {}, ""},
        {skCount, "", {Null, Null}, "2"},
        {skCount, "记录数：0", {1, 2, 3}, "记录数：3"},
        {skSum, "#,##0.00;-#,##0.00", {1234567.891, -5}, "1,234,562.89"},
        {skSum, "", {Text("1.50"), Text(""), 2}, "3.50"},
        {skSum, "", {0.3, -0.1, -0.2}, "0.00"},
        {skAverage, "", {1, 2, Text("x"), -9}, "AVG=-1.50"},
        {skMin, "", {Null, 5, Text("x"), Text("3"), 7}, "MIN=3.00"},
        {skMax, "", {qQNaN(), -5, -2}, "MAX=-2.00"},
        {skMax, "", {Text("x")}, ""},
        {skMin, "", {Money::FromDouble(-1234.5), -1234.5}, "MIN=-" + QLocale().currencySymbol() + "1,234.50"},
        {skMin, "", {TVarDate{day + 1}, TVarDate{day}}, "MIN=2026/3/9"},
        {skMax, "至", {TVarDate{day}, TVarDate{day + 0.5}}, "至2026/3/9 " + TimeToStr(0.5)},
        {skMax, "", {TVarDate{0.5}}, "MAX=" + TimeToStr(0.5)},
    };
    TVSTFooterColumn& footer = AddColumn(data, "Value").FooterColumn;
    for (const auto& [kind, format, values, text] : cases) {
        footer.SummaryKind = kind;
        footer.DisplayFormat = format;
        FillRows(data, values);
        EXPECT_EQ(Footer(), text.toStdString());
    }
}

TEST_F(Summary, TheSumAsksABusinessObjectItselfAndLogsWhatItSkips)
{
    AddColumn(data, "Value", skSum);
    FillRows(data, {1, Null, Text("")});
    data.Rows.push_back(Make<HostRow>());
    EXPECT_EQ(Footer(), "3.25");
    EXPECT_EQ(host.log.filter("[TVSTDataSummary.DoSum]").size(), 2);
}

TEST_F(Summary, TheOwnerMaySupplyTheValueOfAColumnThatHasASummary)
{
    AddColumn(data, "Name");
    AddColumn(data, "Name", skSum);
    AddColumn(data, "Value", skSum);
    AddColumn(data, "", skCount);
    FillRows(data, {1, 2});
    onGetFooterValue = [](const TVSTFooterColumn& footer, TVariant& value, bool& handled) {
        value = 7;
        handled = footer.Column.FieldName == "Name";
    };
    EXPECT_EQ(Footer(), "|7.00|3.00|");
    EXPECT_FALSE(data.Columns.Items(-1) || data.Columns.Items(4));
}
