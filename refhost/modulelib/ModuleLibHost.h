#pragma once

#include "host/interfaces/ModuleLib.h"

namespace refhost {

struct Skin {
    int fontCharSet = 134; // GB2312
    int fontSize = 9;
    TColor fontColor = 0x333333;
    TColor backColor = 0xFFFFFF;
    TColor toolBarColor = 0xF7F7F7;
    TColor titleFontColor = 0xFFFFFF;
    TColor bottomBarColor = 0xF7F3F0;
    bool stretchTitlePicture = true;
    QString titlePicture;
    QString logoPicture;
    QString scheme = "默认";
};

/// What ModuleLib's functions forward to. The running host installs one; without it they do nothing.
class ModuleLibHost
{
public:
    /// Null takes the installed one away.
    static void Install(ModuleLibHost* host);
    virtual ~ModuleLibHost() = default;

    virtual void ShowForm(std::intptr_t /*parentValue*/, TForm* /*form*/, const QString& /*params*/) {}
    virtual void ShowMessage(const QString& /*text*/) {}
    virtual bool Confirm(const QString& /*question*/) { return false; }
    virtual void ShowWait(const QString& /*text*/) {}
    virtual void HideWait() {}
    virtual QString UserSetting(const QString& /*section*/, const QString& /*key*/, const QString& fallback)
    {
        return fallback;
    }
    virtual void SkinControls(TForm* /*form*/) {}

    HWND mainFrame = 0;
    QString appPath;
    QString funcCode;
    /// The file name of the one sub-application's library, and its record.
    QString subAppFile;
    TSubAppInfo subApp;
    Skin skin;
};

} // namespace refhost
