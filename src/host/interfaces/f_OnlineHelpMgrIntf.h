#pragma once

#include "platform/Interface.h"

/// The host's online help, which accompanies a classic dialog. The module ignores the messages that come back.
class IOnlineHelpMgr : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{B6A053DA-C682-4D17-BBC0-621E985E25E6}"};

    /// Opens the help for that host function. Must not wait for the user.
    virtual QString OpenHelp(const QString& funcCode) = 0;
    /// Closes it.
    virtual QString CloseHelp() = 0;
};
