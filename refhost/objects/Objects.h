#pragma once

#include "host/interfaces/f_ObjectIntf.h"

#include <vector>

namespace refhost {

/// The host's own object behind an interface that the module hands back. Throws for any other.
template <class Object, class Interface>
Object& ObjectOf(const Ref<Interface>& reference)
{
    auto* object = dynamic_cast<Object*>(&*reference);
    if (!object)
        throw Exception("不是本宿主程序的对象。");
    return *object;
}

/// A business object that has no named fields and cannot be copied, unless a derived class says otherwise.
template <class Interface>
class BusinessObject : public TInterfacedObject<Interface>
{
public:
    QString GetValueByName(const QString& name) override { throw Exception("没有字段" + name); }
    void Assign(const Ref<IBusinessObject>&) override { throw Exception("该对象不能复制。"); }
};

/// A list of `Item` behind `IItems` or an interface derived from it.
template <class Item, class Interface = IItems>
class ItemList : public TInterfacedObject<Interface>
{
public:
    Ref<IInterface> GetItem(int index) override { return items.at(index); }
    int GetCount() override { return int(items.size()); }
    Ref<IInterface> GetObject(int index) override { return items.at(index); }
    Ref<IInterface> GetAt(int index) override { return items.at(index); }

    std::vector<Ref<Item>> items;
};

} // namespace refhost
