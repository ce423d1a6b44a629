#include "platform/Text.h"

#include "platform/Exception.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>

namespace {

template <class Converter>
Converter& GbkConverter()
{
    thread_local Converter converter("GBK");
    if (!converter.isValid())
        throw Exception("Qt was built without the GBK code page");
    return converter;
}

bool IsAscii(const QByteArray& bytes)
{
    return std::ranges::all_of(bytes, [](char byte) { return uchar(byte) < 0x80; });
}

constexpr char16_t NotInGbk = 0xFFFF;

char16_t GbkCode(QChar character)
{
    if (character.unicode() < 0x80)
        return character.unicode();
    if (character.isSurrogate())
        return NotInGbk;

    // Sorting asks for the same few characters over and over; 0 marks those not converted yet.
    static std::array<std::atomic<char16_t>, 0x10000> known;
    char16_t code = known[character.unicode()].load(std::memory_order_relaxed);
    if (code == 0) {
        const QByteArray bytes = GbkConverter<QStringEncoder>().encode(QStringView(&character, 1));
        if (bytes.size() == 2)
            code = char16_t(uchar(bytes[0]) << 8 | uchar(bytes[1]));
        else
            code = bytes.size() == 1 && uchar(bytes[0]) >= 0x80 ? uchar(bytes[0]) : NotInGbk;
        known[character.unicode()].store(code, std::memory_order_relaxed);
    }
    return code;
}

int SortCode(QChar character)
{
    const char16_t code = GbkCode(character);
    if (code == NotInGbk)
        return 0x10000 + character.unicode();
    return code >= u'a' && code <= u'z' ? code - u'a' + u'A' : code;
}

} // namespace

GbkText::GbkText(const QString& text)
{
    m_bytes.reserve(text.size() * 2);
    for (const QChar character : text) {
        if (character.isLowSurrogate())
            continue;
        const char16_t code = GbkCode(character);
        if (code != NotInGbk && code > 0xFF)
            m_bytes += char(code >> 8);
        m_bytes += code == NotInGbk ? '?' : char(code);
    }
}

GbkText GbkText::FromBytes(const QByteArray& bytes)
{
    GbkText text;
    text.m_bytes = bytes;
    return text;
}

QString GbkText::ToString() const
{
    if (IsAscii(m_bytes))
        return QString::fromLatin1(m_bytes);
    // The blank completes a dangling lead byte, which would otherwise stay in the decoder and spoil the next text.
    QString text = GbkConverter<QStringDecoder>().decode(m_bytes + ' ');
    if (text.endsWith(' '))
        text.chop(1);
    return text;
}

int CompareText(QStringView left, QStringView right)
{
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (left[i] == right[i])
            continue;
        if (const int difference = SortCode(left[i]) - SortCode(right[i]))
            return difference;
    }
    return (left.size() > common) - (right.size() > common);
}

QString FormatList(const QString& pattern, const QVariantList& values)
{
    static const QRegularExpression placeholder(R"(%(?:[sSd]|\.(\d)f))");
    QString text;
    qsizetype copied = 0;
    qsizetype next = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(pattern)) {
        if (next == values.size())
            throw Exception("格式文本缺少参数：" + pattern);
        const QVariant& value = values[next++];
        text += QStringView(pattern).sliced(copied, match.capturedStart() - copied);
        text +=
            match.hasCaptured(1) ? QString::number(value.toDouble(), 'f', match.captured(1).toInt()) : value.toString();
        copied = match.capturedEnd();
    }
    return text + pattern.sliced(copied);
}

int StrToInt(const QString& text)
{
    bool valid = false;
    const int value = text.toInt(&valid);
    if (!valid)
        throw Exception(Format("“%s”不是有效的整数。", text));
    return value;
}

QString FloatToStr(double value)
{
    return QString::number(value, 'g', 15);
}

QStringList SplitLines(const QString& text)
{
    static const QRegularExpression lineBreak("\r\n|\n|\r");
    QStringList lines = text.split(lineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
