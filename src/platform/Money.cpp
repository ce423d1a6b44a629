#include "platform/Money.h"

#include "platform/Exception.h"

#include <cmath>

Money Money::FromDouble(double yuan)
{
    const double scaled = yuan * Scale;
    if (!(std::abs(scaled) < 9e18))
        throw Exception("金额超出范围。");
    return Money(std::llround(scaled));
}

QString Money::ToString(int decimals) const
{
    quint64 dropped = Scale;
    for (int i = 0; i < decimals && dropped > 1; ++i)
        dropped /= 10;
    const quint64 magnitude = m_scaled < 0 ? 0 - quint64(m_scaled) : quint64(m_scaled);
    const quint64 rounded = (magnitude + dropped / 2) / dropped;

    const int places = qBound(0, decimals, 4);
    QString text = QString::number(rounded).rightJustified(places + 1, '0');
    if (places > 0)
        text.insert(text.size() - places, '.');
    return m_scaled < 0 && rounded != 0 ? '-' + text : text;
}
