#include "refhost/store/Settings.h"

#include "platform/Exception.h"
#include "platform/Text.h"

#include <QFile>
#include <QSettings>

#include <variant>

namespace refhost {

namespace {

const struct {
    const char* key;
    std::variant<QString Settings::*, bool Settings::*, int Settings::*> field;
} Entries[] = {
    {"system/areaCode", &Settings::areaCode},
    {"system/mergeMode", &Settings::mergeMode},
    {"system/simpleFillMode", &Settings::simpleFillMode},
    {"system/sendInterval", &Settings::sendInterval},
    {"system/approvedCheck", &Settings::approvedCheck},
    {"system/trace", &Settings::trace},
    {"correction/open", &Settings::correctionOpen},
    {"correction/monthLocked", &Settings::monthLocked},
    {"correction/onlySB0603", &Settings::onlySB0603},
    {"correction/switchFlag", &Settings::switchFlag},
    {"correction/switchMonth", &Settings::switchMonth},
    {"correction/switchDate", &Settings::switchDate},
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

Settings Settings::Load(const QString& path)
{
    const bool isNew = !QFile::exists(path);
    QSettings file(path, QSettings::IniFormat);
    Settings settings;
    for (const auto& [key, member] : Entries) {
        const auto exchange = [&](auto field) {
            if (isNew)
                file.setValue(key, settings.*field);
            else if (file.contains(key) && !Parse(file.value(key).toString(), settings.*field))
                throw Exception(Format("设置文件“%s”中 %s 的值无效。", path, key));
        };
        std::visit(exchange, member);
    }
    file.sync();
    if (file.status() != QSettings::NoError)
        throw Exception(Format("无法读写设置文件“%s”。", path));
    return settings;
}

} // namespace refhost
