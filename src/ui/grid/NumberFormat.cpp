#include "ui/grid/NumberFormat.h"

#include "ui/grid/Variant.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Symbol {
    enum Role { Literal, WholeDigit, Point, Decimal } Kind;
    QChar Character;
};

struct Section {
    std::vector<Symbol> Symbols;
    int WholePlaces = 0;
    int ForcedWholePlaces = 0;
    int Decimals = 0;
    int ForcedDecimals = 0;
    bool HasPoint = false;
    bool Grouped = false;

    void Add(QChar character)
    {
        const bool place = character == '0' || character == '#';
        if (place && HasPoint) {
            ++Decimals;
            ForcedDecimals = character == '0' ? Decimals : ForcedDecimals;
            Symbols.push_back({Symbol::Decimal});
        } else if (place) {
            ++WholePlaces;
            ForcedWholePlaces += character == '0' || ForcedWholePlaces > 0;
            Symbols.push_back({Symbol::WholeDigit});
        } else if (character == '.' && !HasPoint) {
            HasPoint = true;
            Symbols.push_back({Symbol::Point});
        } else if (character == ',' && !HasPoint) {
            Grouped = true;
        } else {
            Symbols.push_back({Symbol::Literal, character});
        }
    }
};

std::vector<Section> Parse(const QString& format)
{
    std::vector<Section> sections(1);
    QChar openQuote;
    for (const QChar character : format) {
        if (openQuote.isNull() ? character == '\'' || character == '"' : character == openQuote)
            openQuote = openQuote.isNull() ? character : QChar();
        else if (!openQuote.isNull())
            sections.back().Symbols.push_back({Symbol::Literal, character});
        else if (character == ';')
            sections.emplace_back();
        else
            sections.back().Add(character);
    }
    sections.resize(3);
    return sections;
}

/// The digits of the magnitude times 10 to the `decimals`, without leading zeros: none for zero.
/// Rounds the 15 digits that a double is good for, so that 1.005 counts as the half that it was meant to be.
QString RoundedDigits(double magnitude, int decimals)
{
    const QStringList parts = QString::number(magnitude, 'e', 14).remove('.').split('e');
    const int kept = parts[1].toInt() + 1 + decimals;
    if (kept < 0 || magnitude == 0)
        return {};
    if (kept >= parts[0].size())
        return parts[0].leftJustified(kept, '0');
    const qint64 rounded = parts[0].left(kept).toLongLong() + (parts[0][kept] >= '5');
    return rounded == 0 ? QString() : QString::number(rounded);
}

QString Write(const Section& section, double magnitude)
{
    const QString digits =
        RoundedDigits(magnitude, section.Decimals).rightJustified(section.ForcedWholePlaces + section.Decimals, '0');
    const QString whole = digits.chopped(section.Decimals);
    QString decimals = digits.right(section.Decimals);
    while (decimals.size() > section.ForcedDecimals && decimals.endsWith('0'))
        decimals.chop(1);

    const QLocale locale;
    QString text;
    qsizetype wholeLeft = whole.size();
    // The first place also takes the digits for which there are no places.
    const auto writeWholeDownTo = [&](int placesLeft) {
        while (wholeLeft > placesLeft) {
            text += whole[whole.size() - wholeLeft--];
            if (section.Grouped && wholeLeft > 0 && wholeLeft % 3 == 0)
                text += locale.groupSeparator();
        }
    };
    int wholePlaces = section.WholePlaces;
    qsizetype nextDecimal = 0;
    for (const Symbol& symbol : section.Symbols) {
        switch (symbol.Kind) {
        case Symbol::Literal:
            text += symbol.Character;
            break;
        case Symbol::WholeDigit:
            writeWholeDownTo(--wholePlaces);
            break;
        case Symbol::Point:
            writeWholeDownTo(0);
            text += decimals.isEmpty() ? QString() : locale.decimalPoint();
            break;
        case Symbol::Decimal:
            text += decimals.mid(nextDecimal++, 1);
            break;
        }
    }
    return text;
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    const std::vector<Section> sections = Parse(format);
    const auto given = [&](int index) { return !sections[index].Symbols.empty(); };
    if (!std::isfinite(value) || !given(0))
        return VarToStr(value);

    const bool hasOwnSign = value < 0 && given(1);
    const Section& section = sections[hasOwnSign ? 1 : 0];
    // What rounds to zero is zero, and has no sign.
    if (RoundedDigits(std::abs(value), section.Decimals).isEmpty())
        return Write(sections[given(2) ? 2 : 0], 0);
    return (value < 0 && !hasOwnSign ? "-" : "") + Write(section, std::abs(value));
}

// Qt does not name the number of decimals or the symbol's place, but a sample amount shows both.
QString CurrencyPattern()
{
    const QLocale locale;
    const QString sample = locale.toCurrencyString(1.0, "$");
    const QString pattern = ",0." + QString(sample.count(locale.zeroDigit()), '0');
    const QString symbol = locale.currencySymbol().replace(",", "','").replace(".", "'.'");
    if (symbol.isEmpty())
        return pattern;
    const QString gap = std::ranges::any_of(sample, [](QChar character) { return character.isSpace(); }) ? " " : "";
    return sample.startsWith('$') ? symbol + gap + pattern : pattern + gap + symbol;
}
