#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"

/// Collects usage events. The module reads nothing back.
class IRDCJManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{D8D1919B-676E-4CA0-AD05-1C32CB59DB79}"};

    /// Records an event of `IRDCJCodeDict`.
    virtual void AddHotSpot(const QString& code) = 0;
    /// Records a declaration that was just handed over for sending.
    virtual void AddDeclareHotSpot(const Ref<IDeclareInfo>& declaration) = 0;
};
