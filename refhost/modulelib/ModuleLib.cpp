/*
 * Implements the free functions of ModuleLib by forwarding them to one ModuleLibHost behind a
 * pointer in this file. The pointer starts at a host that does nothing and goes back to it when
 * null is installed, so the functions use it without a test. Texts are turned from GbkText into
 * QString and back here, and so a host works with QString alone. Only the user and company records
 * do not come from the host: they are always null.
 */
#include "refhost/modulelib/ModuleLibHost.h"

#include <QFileInfo>

namespace {

refhost::ModuleLibHost noHost;
refhost::ModuleLibHost* host = &noHost;

} // namespace

// Does not take ownership. An installed host has to be taken away with null before it is
// destroyed, or the functions would go on using it.
void refhost::ModuleLibHost::Install(ModuleLibHost* installed)
{
    host = installed ? installed : &noHost;
}

HWND GetAppHandle()
{
    return host->mainFrame;
}

HWND GetMainFrameHandle()
{
    return host->mainFrame;
}

GbkText GetAppPath()
{
    return GbkText(host->appPath);
}

GbkText GetCurFuncCode()
{
    return GbkText(host->funcCode);
}

QWidget* GetCurParentForm()
{
    return WidgetOfWindow(host->mainFrame);
}

QWidget* GetgsMainFrameParentForm()
{
    return WidgetOfWindow(host->mainFrame);
}

TUserInfoVO* GetUserInfoVO()
{
    return nullptr; // nobody logs in to this host
}

TCompanyInfoVO* GetCompanyInfoVO()
{
    return nullptr;
}

GbkText GetCurSubAppCode()
{
    // The length is passed along, so the code's bytes need no terminating zero.
    return GbkText::FromBytes(QByteArray(host->subApp.Code, host->subApp.CodeLength));
}

// Only the file name is compared, so the folder in the path does not matter, but upper and lower
// case do. The pointer leads into the host's own record and is valid only as long as that host.
TSubAppInfo* GetSubAppMoudleByPath(const GbkText& moduleFile)
{
    return QFileInfo(moduleFile.ToString()).fileName() == host->subAppFile ? &host->subApp : nullptr;
}

GbkText GetSubAppPath(const GbkText& code)
{
    // There is one sub-application, and its path is that of the program. Any other code gives an
    // empty text.
    return GetpSubAppInfo(code) ? GetAppPath() : GbkText();
}

TSubAppInfo* GetpSubAppInfo(const GbkText& code)
{
    return code == GetCurSubAppCode() ? &host->subApp : nullptr;
}

// The last four numbers are not passed on.
void ModuleFormShowProc(std::intptr_t parentValue, TForm* form, const GbkText& params, int, int, int, int)
{
    host->ShowForm(parentValue, form, params.ToString());
}

void InfoMsgBox(const GbkText& text, int)
{
    host->ShowMessage(text.ToString());
}

bool ConfirmMsgBoxA(const GbkText& text, int)
{
    // Without an installed host the answer is no.
    return host->Confirm(text.ToString());
}

void SplashStatus(const GbkText& text)
{
    host->ShowWait(text.ToString());
}

void CloseSplash()
{
    host->HideWait();
}

GbkText GetUserConfigParam(const GbkText& section, const GbkText& key, const GbkText& fallback)
{
    return GbkText(host->UserSetting(section.ToString(), key.ToString(), fallback.ToString()));
}

int giSysFontCharSet()
{
    // This and the functions below read the skin anew at each call, so a changed skin shows at the
    // next one.
    return host->skin.fontCharSet;
}

int giSysFontSize()
{
    return host->skin.fontSize;
}

TColor gclSysFontColor()
{
    return host->skin.fontColor;
}

TColor gclModuleBackColor()
{
    return host->skin.backColor;
}

TColor gclModuleToolBarColor()
{
    return host->skin.toolBarColor;
}

TColor gclFormTitleFontColor()
{
    return host->skin.titleFontColor;
}

TColor gclFormBottomBarColor()
{
    return host->skin.bottomBarColor;
}

bool gclFormTitleBarBackImgStretch()
{
    return host->skin.stretchTitlePicture;
}

GbkText gclFormTitleBarBackImg()
{
    return GbkText(host->skin.titlePicture);
}

GbkText gclFormTitleBarLogImg()
{
    return GbkText(host->skin.logoPicture);
}

GbkText gsSysSkinScheme()
{
    return GbkText(host->skin.scheme);
}

void SetSkinSchemeCtrls(TForm* form)
{
    host->SkinControls(form);
}
