#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

/// Narrow text in the GBK code page. A character that GBK lacks becomes "?", so convert only where one must.
class GbkText
{
public:
    GbkText() = default;
    explicit GbkText(const QString& text);
    static GbkText FromBytes(const QByteArray& bytes);

    QString ToString() const;
    const QByteArray& Bytes() const { return m_bytes; }
    bool IsEmpty() const { return m_bytes.isEmpty(); }
    friend bool operator==(const GbkText&, const GbkText&) = default;

private:
    QByteArray m_bytes;
};

inline constexpr char CRLF[] = "\r\n";

/// Orders by GBK code, which is pinyin order for common characters, ignoring the case of A to Z.
/// Characters that GBK lacks come last.
int CompareText(QStringView left, QStringView right);

/// Fills each "%s", "%d" and "%.2f" of the pattern with the next value. Numbers never follow the locale.
QString FormatList(const QString& pattern, const QVariantList& values);

template <class... Values>
QString Format(const QString& pattern, const Values&... values)
{
    return FormatList(pattern, {QVariant(values)...});
}

/// Throws when the text is not an integer.
int StrToInt(const QString& text);

/// The shortest decimal text of up to 15 significant digits, without grouping.
QString FloatToStr(double value);

/// The lines of a text, whichever line break it uses. A final line break starts no further line.
QStringList SplitLines(const QString& text);
