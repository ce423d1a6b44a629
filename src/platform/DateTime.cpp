/*
 * Converts between Qt's dates and a day count, and formats the result for the locale. DateOf and
 * TimeOf both round to whole milliseconds before they split the value, so a time just short of
 * midnight moves to the next day in both. Now asks the replaced clock first, if one is set.
 */
#include "platform/DateTime.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr qint64 MillisecondsPerDay = 86'400'000;
const QDate DayZero(1899, 12, 30);

std::function<TDateTime()> replacedClock;

bool InCalendar(TDateTime value)
{
    // Also false for NaN, as every such comparison with it fails; this keeps llround within range.
    return std::abs(value) < 1e7;
}

qint64 ToMilliseconds(TDateTime value)
{
    return std::llround(value * MillisecondsPerDay);
}

} // namespace

TDateTime ToDateTime(QDate date, QTime time)
{
    const double days = double(DayZero.daysTo(date));
    const double fraction = double(time.msecsSinceStartOfDay()) / MillisecondsPerDay;
    // Before day zero the fraction is subtracted: 1899-12-29 06:00 becomes -1.25, which DateOf
    // truncates to day -1 and TimeOf reads as 0.25.
    return days < 0 ? days - fraction : days + fraction;
}

QDate DateOf(TDateTime value)
{
    return InCalendar(value) ? DayZero.addDays(ToMilliseconds(value) / MillisecondsPerDay) : QDate();
}

QTime TimeOf(TDateTime value)
{
    if (!InCalendar(value))
        return {};
    return QTime::fromMSecsSinceStartOfDay(int(std::abs(ToMilliseconds(value) % MillisecondsPerDay)));
}

QString DateToStr(TDateTime value)
{
    return QLocale().toString(DateOf(value), QLocale::ShortFormat);
}

QString TimeToStr(TDateTime value)
{
    const QLocale locale;
    return locale.toString(TimeOf(value), locale.timeFormat(QLocale::LongFormat).remove('t').trimmed());
}

QString DateTimeToStr(TDateTime value)
{
    return TimeOf(value) == QTime(0, 0) ? DateToStr(value) : DateToStr(value) + ' ' + TimeToStr(value);
}

TDateTime Now()
{
    if (replacedClock)
        return replacedClock();
    const QDateTime now = QDateTime::currentDateTime();
    return ToDateTime(now.date(), now.time());
}

void SetClock(std::function<TDateTime()> clock)
{
    replacedClock = std::move(clock);
}
