#pragma once

#include "platform/Interface.h"

/// The common parent of the host's settings and of its declaration context.
class IBaseGlobalVar : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{C37BA75E-5542-4640-9DF1-A5D237A07273}"};
};
