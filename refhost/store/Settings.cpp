#include "refhost/store/Settings.h"

#include "platform/Exception.h"
#include "platform/Text.h"
#include "refhost/store/Files.h"
#include "refhost/store/StartFiles.h"
#include "refhost/store/SystemReason.h"

#include <QDate>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>

#include <map>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

namespace refhost {

namespace {

bool IsDigits(const QString& text)
{
    return std::ranges::all_of(text, [](QChar character) { return character >= u'0' && character <= u'9'; });
}

// The switch settings are empty when the host has none.
bool IsMonthOrNone(const QString& text)
{
    return text.isEmpty() || (text.size() == 6 && IsDigits(text) && QDate::fromString(text, "yyyyMM").isValid());
}

bool IsDateOrNone(const QString& text)
{
    return text.isEmpty() || (text.size() == 8 && IsDigits(text) && QDate::fromString(text, "yyyyMMdd").isValid());
}

const struct {
    const char* key;
    std::variant<QString Settings::*, bool Settings::*, int Settings::*> field;
    const char* expected;
    bool (*isValid)(const QString& text) = nullptr;
} Entries[] = {
    {"system/areaCode", &Settings::areaCode, "六位数字，如 110000", IsAreaCode},
    {"system/mergeMode", &Settings::mergeMode, "true 或 false"},
    {"system/simpleFillMode", &Settings::simpleFillMode, "true 或 false"},
    {"system/sendInterval", &Settings::sendInterval, "不小于 0 的整数"},
    {"system/approvedCheck", &Settings::approvedCheck, "true 或 false"},
    {"system/trace", &Settings::trace, "true 或 false"},
    {"correction/open", &Settings::correctionOpen, "true 或 false"},
    {"correction/monthLocked", &Settings::monthLocked, "true 或 false"},
    {"correction/onlySB0603", &Settings::onlySB0603, "true 或 false"},
    {"correction/switchFlag", &Settings::switchFlag, ""},
    {"correction/switchMonth", &Settings::switchMonth, "年月，如 202607，或空", IsMonthOrNone},
    {"correction/switchDate", &Settings::switchDate, "日期，如 20260701，或空", IsDateOrNone},
};

bool Parse(const QString& text, QString& value)
{
    value = text;
    return true;
}

bool Parse(const QString& text, bool& value)
{
    value = text == "true" || text == "1";
    return value || text == "false" || text == "0";
}

bool Parse(const QString& text, int& value)
{
    bool number = false;
    value = text.toInt(&number);
    return number && value >= 0;
}

} // namespace

bool IsAreaCode(const QString& text)
{
    return text.size() == 6 && IsDigits(text);
}

Settings Settings::Load(const QString& path)
{
    // Opened as it is read, but without waiting for a writer as a fifo would make it; one that is not there, or a link
    // that leads nowhere, leaves the defaults, and is written at the end of the start.
    const int opened = OpenAsPlainFile("读取", "设置文件", path, O_RDONLY);
    const auto closeOpened = qScopeGuard([&] {
        if (opened >= 0)
            close(opened);
    });
    QSettings file(path, QSettings::IniFormat);
    Settings settings;
    for (const auto& [key, member, expected, isValid] : Entries) {
        const auto read = [&](auto field) {
            if (file.contains(key) && !Parse(file.value(key).toString(), settings.*field))
                return false;
            if constexpr (std::is_same_v<decltype(field), QString Settings::*>)
                return !isValid || isValid(settings.*field);
            else
                return true;
        };
        if (!std::visit(read, member))
            throw Exception(
                Format("设置文件“%s”中 %s 的值“%s”无效（应为%s）。", path, key, file.value(key).toString(), expected));
    }
    if (file.status() == QSettings::FormatError)
        throw Exception(Format("设置文件“%s”的格式有误。请改正它，或改用其他数据目录。", path));
    if (file.status() != QSettings::NoError) {
        char first = 0;
        throw CannotUse("读取", "设置文件", path, SystemReason(pread(opened, &first, 1, 0) < 0 ? errno : EIO));
    }
    return settings;
}

void Settings::WriteDefaults(const QString& path)
{
    if (QFile::exists(path))
        return;
    // Laid out as QSettings lays out a file: its sections and their keys in order. None of the defaults needs quoting.
    const Settings defaults;
    std::map<QString, std::map<QString, QString>> sections;
    for (const auto& entry : Entries) {
        const QString key = entry.key;
        std::visit(
            [&](auto field) {
                sections[key.section('/', 0, 0)][key.section('/', 1)] = QVariant(defaults.*field).toString();
            },
            entry.field);
    }
    QStringList lines;
    for (const auto& [section, values] : sections) {
        if (!lines.isEmpty())
            lines += QString();
        lines += '[' + section + ']';
        for (const auto& [key, value] : values)
            lines += key + '=' + value;
    }
    // Written as every whole file is, which replaces a link there rather than writing its target.
    WriteWholeFile(path, (lines.join('\n') + '\n').toUtf8());
}

} // namespace refhost
