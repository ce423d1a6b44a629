#include "ui/grid/NumberFormat.h"

#include "tests/support/Input.h"
#include "tests/ui/grid/GridRows.h"

#include <gtest/gtest.h>

TEST(NumberFormat, FollowsTheNotation)
{
    const ScopedLocale locale("zh_CN");
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 0, "0.00"},
        {"0.00", -5, "-5.00"},
        {"0.00", 1.005, "1.01"},
        {"0.00", 0.005, "0.01"},
        {"0.00", 0.0004, "0.00"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;-0.00", -0.004, "0.00"},
        {"0.00;-0.00;'零'", 0, "零"},
        {"0.0;;'零'", -1, "-1.0"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"#,##0.00", 123, "123.00"},
        {",0.", 1e17, "100,000,000,000,000,000"},
        {"#.##", 0.5, ".5"},
        {"0.##", 3, "3"},
        {"0.0#", 3, "3.0"},
        {".00", 12.3, "12.30"},
        {"#000", 7, "007"},
        {"000-00", 123456, "1234-56"},
        {"记录数：0", 12, "记录数：12"},
        {"MIN=0.0", -1, "-MIN=1.0"},
        {"'#0;.'0\" it's\"", 4, "#0;.4 it's"},
        {"", 1.25, "1.25"},
    };
    for (const auto& [format, value, text] : cases)
        EXPECT_EQ(FormatFloat(format, value).toStdString(), text) << format << " of " << value;
}

TEST(NumberFormat, TakesSeparatorsAndCurrencyFromTheLocale)
{
    for (const auto& [name, text] : {std::pair{"en_US", "$1,234.50"},
                                     {"de_DE", "1.234,50 €"},
                                     {"ja_JP", "￥1,235"},
                                     {"da_DK", "1.234,50 kr."},
                                     {"C", "1,234.50"}}) {
        const ScopedLocale locale(name);
        EXPECT_EQ(FormatFloat(CurrencyPattern(), 1234.5).toStdString(), text) << name;
    }
}

TEST(NumberFormat, ReadsNumbersWithTheLocalesSeparatorOrAPoint)
{
    const ScopedLocale locale("de_DE");
    EXPECT_EQ(VarAsNumber(Text("12,5")), 12.5);
    EXPECT_EQ(VarAsNumber(Text("8000.50")), 8000.5);
    EXPECT_EQ(VarAsNumber(Text("12.50")), 12.5);
    for (const char* text : {"", "abc", "nan", "inf"})
        EXPECT_FALSE(VarAsNumber(Text(text))) << text;
}
