#pragma once

#include <QString>

#include <compare>
#include <cstdint>

/// An exact amount with four decimal places.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money FromScaled(std::int64_t scaled) { return Money(scaled); }
    /// The nearest amount to a number of yuan. Throws when it is out of range or no number.
    static Money FromDouble(double yuan);

    constexpr std::int64_t Scaled() const { return m_scaled; }
    constexpr double ToDouble() const { return double(m_scaled) / Scale; }
    /// With 0 to 4 decimals, rounded half away from zero; no grouping, whatever the locale.
    QString ToString(int decimals = 2) const;

    constexpr Money& operator+=(Money other) { return *this = *this + other; }
    friend constexpr Money operator+(Money left, Money right) { return Money(left.m_scaled + right.m_scaled); }
    friend constexpr Money operator-(Money left, Money right) { return Money(left.m_scaled - right.m_scaled); }
    friend constexpr Money operator*(Money amount, int count) { return Money(amount.m_scaled * count); }
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(std::int64_t scaled) : m_scaled(scaled) {}

    std::int64_t m_scaled = 0;
};
