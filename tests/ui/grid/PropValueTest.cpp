#include "ui/grid/f_PropValue.h"

#include "tests/support/TestHost.h"
#include "tests/ui/grid/GridRows.h"

#include <gtest/gtest.h>

namespace {

enum class Shade : std::uint8_t { Light, Dark };

struct Sample : TPublishedObject {
    std::int8_t Small = 1;
    std::int8_t Neighbour = 77;
    int Whole = 1;
    int Other = 5;
    std::int64_t Big = 1;
    bool Flag = true;
    Shade Tone = Shade::Dark;
    char Letter = 'x';
    QChar Wide = u'A';
    Qt::Edges Sides = Qt::LeftEdge | Qt::RightEdge;
    float Single = 1;
    double Real = 1;
    long double Extended = 1;
    TComp Comp{1};
    Money Amount = Money::FromScaled(1);
    TShortString<5> Short;
    GbkText Narrow;
    QString Name = "甲";
    Sample* Link = nullptr;
    TVariant Any = 1;
    TDateTime Moment = 46000.75;
    int Slots[2] = {1, 1};

    int GetWhole() const { return Whole; }
    void SetWhole(int value) { Whole = 2 * value; }
    void SetReal(double value) { Real = value; }
    int GetSlot(int index) const { return Slots[index]; }
    void SetSlot(int index, int value) { Slots[index] = value; }
    int Fail() const { throw Exception("读取失败"); }

    std::span<const TPropInfo> Published() const override
    {
        static const TPropInfo properties[] = {
            Field("Small", &Sample::Small),
            Field("Whole", &Sample::Whole),
            Field("Big", &Sample::Big),
            Field("Flag", &Sample::Flag),
            Field("Tone", &Sample::Tone),
            Field("Letter", &Sample::Letter),
            Field("Wide", &Sample::Wide),
            Field("Sides", &Sample::Sides),
            Field("Single", &Sample::Single),
            Field("Real", &Sample::Real),
            Field("Extended", &Sample::Extended),
            Field("Comp", &Sample::Comp),
            Field("Amount", &Sample::Amount),
            Field("Short", &Sample::Short),
            Field("Narrow", &Sample::Narrow),
            Field("Name", &Sample::Name),
            Field("Link", &Sample::Link),
            Field("Any", &Sample::Any),
            Field("Moment", &Sample::Moment).OfType("tdatetime"),
            Field("Day", &Sample::Moment).OfType("TDate"),
            Property("Doubled", &Sample::GetWhole, &Sample::SetWhole),
            Property("RealByMethod", &Sample::Real, &Sample::SetReal),
            Property("ReadOnly", &Sample::Whole),
            Property("Crossed", &Sample::Whole, &Sample::Other),
            Property("Failing", &Sample::Fail),
            IndexedProperty("Second", 1, &Sample::GetSlot, &Sample::SetSlot),
        };
        return properties;
    }
};

const Ref<IPropValueObject> reader = Make<TPropValueObject>();

} // namespace

TEST(PropValue, ReadsWhatWasWrittenConvertedToThePropertysKind)
{
    constexpr std::int64_t huge = (std::int64_t(1) << 60) + 1;
    const struct {
        const char* name;
        TVariant written;
        TVariant read;
    } cases[] = {
        {"WHOLE", Text("42"), 42},
        {"Whole", 2.6, 3},
        {"Whole", Null, 0},
        {"Whole", TEmpty(), 0},
        {"Whole", Text(""), 0},
        {"Small", 0x102, 2},
        {"Big", huge, huge},
        {"Flag", 0, 0},
        {"Flag", true, 1},
        {"Tone", Null, 0},
        {"Letter", Text("abc"), Text("a")},
        {"Letter", Text(""), QString(QChar(0))},
        {"Single", Text("1.5"), 1.5f},
        {"Real", Null, 0.0},
        {"Extended", 2, 2.0},
        {"Comp", 2.7, 3.0},
        {"Amount", Text("12.3456"), Money::FromScaled(123456)},
        {"Short", Text("一二三"), Text("一二")},
        {"Narrow", 12, Text("12")},
        {"Name", Null, Text("")},
        {"Link", huge - 1, huge - 1},
        {"Any", Null, Null},
        {"Doubled", 4, 8},
        {"Doubled", Null, 0},
        {"RealByMethod", Null, 0.0},
        {"Second", Text("9"), 9},
        // These stay as they were.
        {"Wide", 66, 65},
        {"Sides", 0, 6},
        {"ReadOnly", 9, 1},
        {"Crossed", 9, 1},
        {"Unknown", 9, Null},
        {"Failing", 9, Null},
    };
    for (const auto& [name, written, read] : cases) {
        const Ref<Sample> sample = Make<Sample>();
        reader->SetPropValue(sample, name, written);
        const TVariant value = reader->GetPropValue(sample, name);
        EXPECT_TRUE(value == read) << name << " is " << VarToStr(value).toStdString() << " of kind " << value.index();
        EXPECT_EQ(std::tuple(sample->Neighbour, sample->Other, sample->Slots[0]), std::tuple(77, 5, 1)) << name;
    }
}

TEST(PropValue, AValueThatCannotBeConvertedFailsAndChangesNothing)
{
    const std::pair<const char*, TVariant> cases[] = {
        {"Doubled", Text("")}, {"Second", Null}, {"Whole", Text("abc")}, {"Whole", 3e10}, {"Real", Text("")}};
    for (const auto& [name, value] : cases) {
        const Ref<Sample> sample = Make<Sample>();
        EXPECT_THROW(reader->SetPropValue(sample, name, value), Exception) << name;
        EXPECT_EQ(VarToInt(reader->GetPropValue(sample, name)), 1) << name;
    }
}

TEST(PropValue, ADateDropsItsTimeAndADateTimeKeepsIt)
{
    const TestHost host;
    const ScopedLocale locale("zh_CN");
    EXPECT_TRUE(reader->GetPropValue(Make<Sample>(), "Day") == TVariant(46000.0));
    EXPECT_TRUE(reader->GetPropValue(Make<Sample>(), "Moment") == TVariant(TVarDate{46000.75}));
}
