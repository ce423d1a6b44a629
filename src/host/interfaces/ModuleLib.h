#pragma once

#include "platform/Look.h"
#include "platform/Messages.h"
#include "platform/Text.h"

#include <cstddef>

class TForm;
struct TUserInfoVO;
struct TCompanyInfoVO;

/// The host's record of a sub-application, as far as the module reads it.
struct TSubAppInfo {
    std::byte Head[507]{};
    std::uint8_t CodeLength = 0;
    char Code[255]{};
    std::byte Middle[1293]{};
    std::int32_t Value = 0;
};
static_assert(offsetof(TSubAppInfo, CodeLength) == 507);
static_assert(offsetof(TSubAppInfo, Value) == 2056);

// The functions that a host's ModuleLib library must export. "Current" is the host function that is opening a screen.
// Every pointer stays the host's and must outlive the module's forms.

/// The host's application window.
HWND GetAppHandle();
/// Its main window, or 0.
HWND GetMainFrameHandle();
/// Its folder, ending with the separator.
GbkText GetAppPath();
GbkText GetCurFuncCode();
QWidget* GetCurParentForm();
QWidget* GetgsMainFrameParentForm();
TUserInfoVO* GetUserInfoVO();
TCompanyInfoVO* GetCompanyInfoVO();

GbkText GetCurSubAppCode();
/// The sub-application of the library at that path, or null.
TSubAppInfo* GetSubAppMoudleByPath(const GbkText& moduleFile);
GbkText GetSubAppPath(const GbkText& code);
/// Null when there is no such sub-application.
TSubAppInfo* GetpSubAppInfo(const GbkText& code);

/// Puts the form into a page and shows it. The form frees itself, so the page must stay until its destroy notice.
/// `parentValue` is what the host gave the entry point; the last four values are 0, 0, 0 and 1.
void ModuleFormShowProc(std::intptr_t parentValue, TForm* form, const GbkText& params, int reserved1, int reserved2,
                        int reserved3, int reserved4);
/// An information box; the module passes 0 for `flags`.
void InfoMsgBox(const GbkText& text, int flags);
/// True when the user agrees.
bool ConfirmMsgBoxA(const GbkText& text, int flags);
/// Shows the wait window or changes its text. It may let events through.
void SplashStatus(const GbkText& text);
/// Hides it; harmless when it is not shown.
void CloseSplash();

GbkText GetUserConfigParam(const GbkText& section, const GbkText& key, const GbkText& fallback);

// The skin, read whenever a form applies it.
int giSysFontCharSet();
/// In points.
int giSysFontSize();
TColor gclSysFontColor();
TColor gclModuleBackColor();
TColor gclModuleToolBarColor();
TColor gclFormTitleFontColor();
TColor gclFormBottomBarColor();
bool gclFormTitleBarBackImgStretch();
/// A picture's path, absolute or below `GetAppPath`; empty for none.
GbkText gclFormTitleBarBackImg();
GbkText gclFormTitleBarLogImg();
GbkText gsSysSkinScheme();
/// Lets the host skin the form's controls itself.
void SetSkinSchemeCtrls(TForm* form);
