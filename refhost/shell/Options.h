#pragma once

#include "refhost/services/Host.h"

namespace refhost {

struct Options {
    bool help = false;
    QString dataFolder;
    /// Empty for the one beside the program.
    QString module;
    /// Empty for that of the settings.
    QString areaCode;
    int enterprises = DefaultEnterprises;
    const ScreenEntry* open = nullptr;

    /// Throws a message for the user when the command line is wrong.
    static Options Parse(const QStringList& arguments);
    static const char* Help();
};

} // namespace refhost
