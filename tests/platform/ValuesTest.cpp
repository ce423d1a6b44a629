/*
 * Holds the platform's value types to exact results at their edges: fixed-point money, GBK text
 * and its ordering, formatting, file name parts, day-count dates and counted references. Where a
 * rule has several edges, a table sets each input beside its answer. The tests share no state, so
 * each can run alone.
 */
#include "host/interfaces/f_KJSBItemIntf.h"
#include "platform/DateTime.h"
#include "platform/FileName.h"
#include "platform/Text.h"
#include "refhost/objects/Objects.h"
#include "tests/support/Input.h"

namespace {

TEST(Money, RoundsHalfAwayFromZero)
{
    // The values are ten-thousandths: 10050 is 1.0050 and goes up to 1.01, while -49 rounds to
    // zero and shows no minus sign. INT64_MIN has no positive counterpart, so it cannot be handled
    // by negating it first.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0.00"},   {10050, "1.01"}, {10049, "1.00"},  {-10050, "-1.01"},
        {-49, "0.00"}, {500, "0.05"},   {99950, "10.00"}, {INT64_MIN, "-922337203685477.58"}};
    for (const auto& [scaled, text] : cases)
        EXPECT_EQ(Money::FromScaled(scaled).ToString(), text);
    EXPECT_EQ(Yuan(2.5).ToString(0), "3");
    EXPECT_EQ(Yuan(100.01) * 3, Money::FromScaled(3000300));
    EXPECT_THROW(Yuan(1e300), Exception);
    // NaN fails every ordered comparison, so a check for too small or too large would let it
    // through.
    EXPECT_THROW(Yuan(std::nan("")), Exception);
}

TEST(GbkText, ConvertsBothWays)
{
    EXPECT_EQ(GbkText("a誠").Bytes(), "a\xD5\x5C");
    EXPECT_EQ(GbkText("张𠮷a😀").ToString(), "张?a?");
    EXPECT_NE(GbkText::FromBytes("\xD6").ToString(), "");
    EXPECT_EQ(GbkText::FromBytes("\xD6\xD0 ").ToString(), "中 "); // the cut-off text before has left nothing behind
}

TEST(CompareText, OrdersByPinyinAndFoldsOnlyLatinLetters)
{
    const QStringList ascending{"", "a", "AB", "b", "安徽", "北京", "重庆", "𠮷"};
    for (qsizetype index = 1; index < ascending.size(); ++index) {
        EXPECT_LT(CompareText(ascending[index - 1], ascending[index]), 0) << index;
        EXPECT_GT(CompareText(ascending[index], ascending[index - 1]), 0) << index;
    }
    EXPECT_EQ(CompareText(u"KeyValue", u"keyvalue"), 0);
    // The second bytes are the codes of A and a, so folding bytes instead of characters would make
    // the two equal.
    EXPECT_NE(CompareText(u"丄", u"乤"), 0); // 81 41 and 81 61
}

TEST(Format, NeverFillsInWhatAValueHolds)
{
    EXPECT_EQ(Format("%s|%d|%.2f|100%", "%d", 7, 1234.5), "%d|7|1234.50|100%");
}

// A character that fills the last bytes exactly stays; one that would not fit goes whole. "_" takes one byte.
TEST(FileNamePart, ReplacesWhatNoNameMayHoldAndCutsWhatWouldExceedItsBytes)
{
    const struct {
        const char* text;
        qsizetype maxBytes;
        const char* part;
    } cases[] = {
        {"abc", 3, "abc"},           {"abc", 2, "ab"},       {"长长", 6, "长长"},
        {"长长", 5, "长"},           {"a𠮷", 5, "a𠮷"},      {"a𠮷", 4, "a"},
        {"a/b\\c", 5, "a_b_c"},      {"x\t*长", 6, "x__长"}, {"x\t*长", 5, "x__"},
        {"?<>|\":\n", 7, "_______"}, {"a", 0, ""},
    };
    for (const auto& [text, maxBytes, part] : cases)
        EXPECT_EQ(FileNamePart(text, maxBytes), part) << text << ' ' << maxBytes;
}

TEST(DateTime, CountsFrom1899AlsoBackwards)
{
    // Day 0 is 1899-12-30, so New Year 1900 is 2 and six o'clock adds 0.25. Before day 0 the
    // fraction still counts forward from midnight: -657434.25 is day -657434 at 06:00.
    EXPECT_EQ(ToDateTime(QDate(1900, 1, 1), QTime(6, 0)), 2.25);
    EXPECT_EQ(DateOf(-657434.25), QDate(100, 1, 1));
    EXPECT_EQ(TimeOf(-657434.25), QTime(6, 0));
    EXPECT_EQ(DateTimeToStr(2), "1900/1/1");
    EXPECT_EQ(DateTimeToStr(2.9999999999999), "1900/1/2");
    EXPECT_FALSE(DateOf(1e300).isValid());
}

TEST(Ref, CountsQueriesAndFailsCleanly)
{
    struct List : refhost::ItemList<IInterface> {
        explicit List(bool& flag) : freed(flag) {}
        ~List() override { freed = true; }
        bool& freed;
    };
    bool freed = false;
    Ref<IInterface> object = Make<List>(freed);
    Ref<IItems> items = object.As<IItems>();
    EXPECT_FALSE(object.Query<ITaxItems>()); // the same ID, but another interface
    EXPECT_THROW(object.As<ITaxItem>(), Exception);
    // items holds a reference of its own, so the object outlives the first Ref and goes with the
    // last.
    object = nullptr;
    EXPECT_FALSE(freed);
    items = nullptr;
    EXPECT_TRUE(freed);
    EXPECT_THROW(items->GetCount(), Exception);
}

} // namespace
