#pragma once

#include "platform/DateTime.h"
#include "platform/Money.h"

#include <optional>
#include <variant>

/// No value was ever given. It counts as 0 or as an empty text.
using TEmpty = std::monostate;

/// There is no such value. It shows as an empty text, but is no number.
struct TNull {
    friend bool operator==(TNull, TNull) = default;
};
inline constexpr TNull Null;

/// A day count that is meant as a date and time, not as a number.
struct TVarDate {
    TDateTime Value = 0;
    friend bool operator==(TVarDate, TVarDate) = default;
};

/// A cell's value. Not a QVariant, since a module type inside one would keep the module from unloading.
using TVariant = std::variant<TEmpty, TNull, bool, int, std::int64_t, float, double, Money, TVarDate, QString>;

inline bool VarIsNull(const TVariant& value)
{
    return std::holds_alternative<TNull>(value);
}

QString VarToStr(const TVariant& value);
/// None for Null and for a text that is no decimal number.
std::optional<double> VarAsNumber(const TVariant& value);

// These throw when the value is no number or does not fit.
double VarToFloat(const TVariant& value);
Money VarToMoney(const TVariant& value);
int VarToInt(const TVariant& value);
std::int64_t VarToInt64(const TVariant& value);

[[noreturn]] void ThrowConversionError(const TVariant& value);
