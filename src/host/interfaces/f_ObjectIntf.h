#pragma once

#include "platform/Interface.h"

/// The parent of the host's business objects.
class IBusinessObject : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{925E9B5F-73A0-40C5-BA2A-36DFC8282801}"};

    /// The text of the field of that name.
    virtual QString GetValueByName(const QString& name) = 0;
    /// Copies all values of an object of the same kind. Later changes to one must not reach the other.
    virtual void Assign(const Ref<IBusinessObject>& source) = 0;
};

/// The base of the host's lists. Indexes count from 0.
class IItems : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{0D9245BA-BE8E-4BD3-A675-9062D92C523F}"};

    /// An item of a list of tax items or of taxpayers.
    virtual Ref<IInterface> GetItem(int index) = 0;
    /// The number of items.
    virtual int GetCount() = 0;
    /// An item of a declaration's sub-item list.
    virtual Ref<IInterface> GetObject(int index) = 0;
    /// An item of a query's result.
    virtual Ref<IInterface> GetAt(int index) = 0;
};
