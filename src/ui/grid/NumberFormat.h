#pragma once

#include <QString>

/// Writes a number with the locale's separators, rounded half away from zero.
///
/// The format has up to three sections, separated by ";": for positive values, for negative ones (without their sign)
/// and for zero. "0" is a digit that is always written, "#" one that is written when significant, "." the decimal
/// point, and a "," before it asks for thousands separators. Quoted text and all other characters stand as they are.
QString FormatFloat(const QString& format, double value);

/// One such section for the locale's currency, with its decimals and its symbol.
QString CurrencyPattern();
