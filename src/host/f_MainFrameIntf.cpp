/*
 * Talks to the host's main window and finds out which sub-application this module belongs to.
 * Messages, copied data and main-thread calls all go through `SendMainFrameMessage`, while the
 * path, record and value all start from `GetModuleSubAppCode`.
 */
#include "host/f_MainFrameIntf.h"

#include "host/f_DebugIntf.h"
#include "platform/Form.h"

void NotifyMainFrame(unsigned msg)
{
    SendMainFrameMessage(msg, 0, 0);
}

LRESULT SendMainFrameMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    HWND mainFrame = GetMainFrameHandle();
    if (mainFrame == 0)
        mainFrame = FindWindowByClass(MAIN_FRAME_CLASS);
    return mainFrame == 0 ? -1 : SendWindowMessage(mainFrame, msg, wParam, lParam);
}

void SendMainFrameCopyData(int code, const GbkText& text)
{
    const QByteArray& bytes = text.Bytes();
    // The size includes the closing zero byte, so "max" is sent as 4 bytes. The block lives on the
    // stack, so it has to be sent and not posted.
    const COPYDATASTRUCT block{std::uintptr_t(code), std::uint32_t(bytes.size() + 1), bytes.constData()};
    SendMainFrameMessage(WM_COPYDATA, Application->Handle, reinterpret_cast<LPARAM>(&block));
}

int RunInMainThread(TMainThreadProc procedure, void* data)
{
    return int(SendMainFrameMessage(WM_HOST_RUNINMAINTHREAD, reinterpret_cast<WPARAM>(procedure),
                                    reinterpret_cast<LPARAM>(data)));
}

void CloseForm(TForm& form)
{
    form.Close();
}

GbkText GetModuleSubAppCode()
{
    // Its address lies within this library, which lets `ModuleFileName` find this file and not the
    // host's program.
    static const char insideThisModule = 0;
    if (const TSubAppInfo* info = GetSubAppMoudleByPath(GbkText(ModuleFileName(&insideThisModule))))
        return GbkText::FromBytes(QByteArray(info->Code, info->CodeLength));
    return GetCurSubAppCode();
}

GbkText GetModuleSubAppPath()
{
    const GbkText code = GetModuleSubAppCode();
    return code.IsEmpty() ? GbkText() : GetSubAppPath(code);
}

TSubAppInfo* GetModuleSubAppInfo()
{
    const GbkText code = GetModuleSubAppCode();
    return code.IsEmpty() ? nullptr : GetpSubAppInfo(code);
}

int GetModuleSubAppValue()
{
    const TSubAppInfo* info = GetModuleSubAppInfo();
    return info ? info->Value : 0;
}

void ShowSplashStatus(const QString& text)
{
    SplashStatus(GbkText(text));
}

void HideSplash()
{
    CloseSplash();
}

SplashScope::~SplashScope()
{
    // An exception leaving a destructor would end the program, so a failure is only logged.
    Logged("HideSplash", HideSplash);
}
