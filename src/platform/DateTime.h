#pragma once

#include <QDateTime>

#include <functional>

/// Local time as whole days since 1899-12-30; the fraction is the time of day, also before that date.
using TDateTime = double;

inline constexpr double SecondsPerDay = 86400;

TDateTime ToDateTime(QDate date, QTime time = QTime(0, 0));
/// An invalid date when the value is no number or far outside the calendar.
QDate DateOf(TDateTime value);
QTime TimeOf(TDateTime value);

/// The locale's short date.
QString DateToStr(TDateTime value);
/// The locale's long time, without a zone.
QString TimeToStr(TDateTime value);
/// Both, but the time is left out at midnight.
QString DateTimeToStr(TDateTime value);

TDateTime Now();
/// Replaces the source of `Now`; an empty function brings the system clock back.
void SetClock(std::function<TDateTime()> clock);
