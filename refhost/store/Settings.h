#pragma once

#include <QString>

namespace refhost {

/// Six digits, of which the first two are the region.
bool IsAreaCode(const QString& text);

/// The system settings, which `settings.ini` in the data folder holds.
struct Settings {
    QString areaCode = "110000";
    bool mergeMode = false;
    bool simpleFillMode = false;
    int sendInterval = 10;
    bool approvedCheck = true;
    bool trace = false;

    bool correctionOpen = true;
    bool monthLocked = false;
    bool onlySB0603 = false;
    QString switchFlag;
    QString switchMonth;
    QString switchDate;

    /// The defaults where the file has no value. Throws when a value is not of its kind.
    static Settings Load(const QString& path);
    /// Writes a file with the defaults if there is none.
    static void WriteDefaults(const QString& path);
};

} // namespace refhost
