/*
 * Reads and writes row values by name, either through the published properties of an object or
 * through a tax item's manager. For published objects, both directions look the property up with
 * `FindProperty`, and reading then restores the date types that a double has lost.
 */
#include "ui/grid/f_PropValue.h"

#include "host/f_BusinessIntf.h"
#include "ui/grid/PublishedObject.h"

namespace {

const TPropInfo* FindProperty(const TPublishedObject* object, const QString& name)
{
    if (!object)
        return nullptr;
    for (const TPropInfo& property : object->Published()) {
        if (CompareText(property.Name, name) == 0)
            return &property;
    }
    return nullptr;
}

TVariant ReadProperty(const TPublishedObject& object, const TPropInfo& property)
{
    const TVariant value = property.Read(object);
    // `VarToFloat` throws for a Null date; `GetPropValue` catches that and answers Null.
    if (CompareText(property.TypeName, u"TDateTime") == 0)
        return TVarDate{VarToFloat(value)};
    if (CompareText(property.TypeName, u"TDate") == 0)
        return GetBaseFuncs()->TextToDate(DateToStr(VarToFloat(value)));
    return value;
}

} // namespace

TVariant TPropValueObject::GetPropValue(const Ref<IInterface>& row, const QString& name)
{
    // Stays Null when the row is no `TPublishedObject`, the name is unknown or the read throws.
    TVariant value = Null;
    IgnoreFailure([&] {
        const auto* object = dynamic_cast<TPublishedObject*>(row.Get());
        if (const TPropInfo* property = FindProperty(object, name))
            value = ReadProperty(*object, *property);
    });
    return value;
}

void TPropValueObject::SetPropValue(const Ref<IInterface>& row, const QString& name, const TVariant& value)
{
    auto* object = dynamic_cast<TPublishedObject*>(row.Get());
    // An unknown name or a property without `Write` is passed over silently, but a value that
    // cannot be converted throws to the caller, unlike in reading.
    if (const TPropInfo* property = FindProperty(object, name); property && property->Write)
        property->Write(*object, value);
}

TVariant TTaxItemValueObject::GetPropValue(const Ref<IInterface>& row, const QString& name)
{
    return m_source->GetFieldText(row.As<ITaxItem>(), name);
}

void TTaxItemValueObject::SetPropValue(const Ref<IInterface>& row, const QString& name, const TVariant&)
{
    GetPropValue(row, name);
}
