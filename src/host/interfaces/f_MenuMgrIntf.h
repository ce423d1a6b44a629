#pragma once

#include "platform/Interface.h"
#include "platform/Text.h"

inline constexpr char MENUCODE_TAX_PAYMENT[] = "104-04-01-00-00";

/// The host's functions. Every identifier is one that `IPlatformManager::ExecuteMenu` takes.
class IMenuManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{A2FFA8D3-1399-48B4-BE4B-E17E584261FB}"};

    /// The function with that menu code.
    virtual GbkText GetMenuID(const GbkText& menuCode) = 0;
    /// The function that opens the declaration screen.
    virtual GbkText GetDeclareFeedbackMenuID() = 0;
    /// The function that fills in "SB0603" in the simple mode.
    virtual GbkText GetSB0603SimpleMenuID() = 0;
    /// The same in the standard mode.
    virtual GbkText GetSB0603MenuID() = 0;
    /// The function that fills in "SB0611".
    virtual GbkText GetSB0611MenuID() = 0;
    /// The function that fills in "SB0636".
    virtual GbkText GetSB0636MenuID() = 0;
    /// Gets an entry point's whole parameter text. On false the screen stays shut, and the module says nothing.
    virtual bool CanOpenMenu(const QString& params) = 0;
};
