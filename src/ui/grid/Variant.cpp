/*
 * Converts a `TVariant` to text, floating, money and integer values. `VarAsNumber` decides what
 * counts as a number, and `VarToFloat` turns its empty answer into an exception. The money and
 * integer conversions first take what they can exactly and fall back on `VarToFloat` for the rest.
 */
#include "ui/grid/Variant.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace {

// Joins lambdas into one visitor. A lambda with a plain parameter beats a generic one, so a `bool`
// gets its own case although it is integral too.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// A host may write its amounts with a point whatever the locale.
std::optional<double> ParseNumber(const QString& text)
{
    // The default locale goes first: under a German one "1.234" is 1234, not 1.234. A text such as
    // "inf" parses, so the finite check has to reject it.
    for (const QLocale& locale : {QLocale(), QLocale::c()}) {
        bool valid = false;
        if (const double number = locale.toDouble(text, &valid); valid && std::isfinite(number))
            return number;
    }
    return {};
}

QString NumberText(double number, int digits)
{
    // 15 digits hide binary noise, so 0.1 + 0.2 shows as 0.3. From 1e15 on, such a number takes an
    // exponent.
    return QString::number(number, 'g', digits).replace('.', QLocale().decimalPoint());
}

} // namespace

QString VarToStr(const TVariant& value)
{
    return std::visit(Overloaded{
                          [](TEmpty) { return QString(); },
                          [](TNull) { return QString(); },
                          [](bool flag) { return QString(flag ? "True" : "False"); },
                          [](std::integral auto number) { return QString::number(number); },
                          [](float number) { return NumberText(number, 7); },
                          [](double number) { return NumberText(number, 15); },
                          [](Money amount) { return NumberText(amount.ToDouble(), 15); },
                          [](TVarDate date) { return DateTimeToStr(date.Value); },
                          [](const QString& text) { return text; },
                      },
                      value);
}

std::optional<double> VarAsNumber(const TVariant& value)
{
    using Number = std::optional<double>;
    return std::visit(Overloaded{
                          [](TEmpty) { return Number(0); },
                          [](TNull) { return Number(); },
                          [](Money amount) { return Number(amount.ToDouble()); },
                          [](TVarDate date) { return Number(date.Value); },
                          [](const QString& text) { return ParseNumber(text); },
                          [](auto number) { return Number(double(number)); },
                      },
                      value);
}

double VarToFloat(const TVariant& value)
{
    const std::optional<double> number = VarAsNumber(value);
    if (!number)
        ThrowConversionError(value);
    return *number;
}

Money VarToMoney(const TVariant& value)
{
    // An amount is passed on as it is, without a detour through a double.
    const Money* amount = std::get_if<Money>(&value);
    return amount ? *amount : Money::FromDouble(VarToFloat(value));
}

int VarToInt(const TVariant& value)
{
    const std::int64_t number = VarToInt64(value);
    if (!std::in_range<int>(number))
        ThrowConversionError(value);
    return int(number);
}

// A double cannot hold every 64-bit integer, so those do not go through one.
std::int64_t VarToInt64(const TVariant& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    // Whole texts are parsed directly, which keeps "9007199254740993" exact. "12.5" fails here and
    // goes on as a double.
    if (const auto* text = std::get_if<QString>(&value)) {
        bool valid = false;
        if (const std::int64_t number = text->toLongLong(&valid); valid)
            return number;
    }
    const double number = VarToFloat(value);
    // The limit lies just below 2^63, about 9.223e18, so that the rounding cannot overflow.
    // Written as a negation, the test rejects NaN too.
    if (!(std::abs(number) < 9.2e18))
        ThrowConversionError(value);
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return std::llrint(number);
}

void ThrowConversionError(const TVariant& value)
{
    throw Exception(Format("无法转换值“%s”。", VarIsNull(value) ? QString("Null") : VarToStr(value)));
}
