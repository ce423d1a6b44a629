#pragma once

#include "platform/Messages.h"

#include <cstddef>

/// The class by which the module finds the main window when `GetMainFrameHandle` gives none.
inline constexpr char MAIN_FRAME_CLASS[] = "Tfrm_MainFrame";

/// To a screen: close.
inline constexpr unsigned WM_HOST_CLOSEFORM = 0x500;
/// To the main window: the user pressed F1.
inline constexpr unsigned WM_HOST_HELP = 0x510;
/// To a screen or dialog: apply the skin again.
inline constexpr unsigned WM_HOST_SKINCHANGED = 0x517;
/// To a screen, before the host closes it: the result is `QUERYCLOSE_REFUSED` or 0.
inline constexpr unsigned WM_HOST_QUERYCLOSE = 0x533;
/// To a screen: a command of the host's.
inline constexpr unsigned WM_HOST_COMMAND = 0x536;
/// To a screen: lParam is its `THostPageObject`, which must live until the screen's destroy notice.
inline constexpr unsigned WM_HOST_SETPAGE = 0x537;
/// To the main window: wParam is a `TMainThreadProc` and lParam its data. The host must run it at once and answer
/// with its result.
inline constexpr unsigned WM_HOST_RUNINMAINTHREAD = 0x556;
/// Posted to `ISystemService::GetMainWindow`: declarations have changed. lParam is a `DATACHANGED_` value.
inline constexpr unsigned WM_HOST_DATACHANGED = 0x5451;
/// To a registered screen: load the list again.
inline constexpr unsigned WM_HOST_RELOAD = 0x5453;

inline constexpr LRESULT QUERYCLOSE_REFUSED = 999;
inline constexpr LPARAM DATACHANGED_BATCH = 1;
inline constexpr LPARAM DATACHANGED_DECLARE = 2;

/// `WM_COPYDATA` to the main window: a screen is being destroyed. The text is its address in decimal, "|" and its
/// function code; the batch screen sends the function code alone.
inline constexpr int COPYDATA_FORM_DESTROYED = 1302;
/// `WM_COPYDATA` to the main window: "max" asks the host to maximise the screen's page, "reset" to restore it.
inline constexpr int COPYDATA_PAGE_STATE = 1329;

using TMainThreadProc = int (*)(void* data);

/// The host's page that holds a screen, as far as the module touches it.
struct THostPageObject {
    std::byte HostData[432]{};
    /// The screen clears this when it is destroyed.
    bool HoldsForm = false;
};
static_assert(offsetof(THostPageObject, HoldsForm) == 432);
