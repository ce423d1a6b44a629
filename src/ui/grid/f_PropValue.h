#pragma once

#include "host/interfaces/f_TaxMgrIntf.h"
#include "ui/grid/Variant.h"

/// Resolves the names of a row's values. The object grid reads every cell through one.
class IPropValueObject : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{31ACC698-F3CB-48B9-8622-B92BE66523DE}"};

    /// Null when the row has no such value.
    virtual TVariant GetPropValue(const Ref<IInterface>& row, const QString& name) = 0;
    virtual void SetPropValue(const Ref<IInterface>& row, const QString& name, const TVariant& value) = 0;
};

/// The properties of a `TPublishedObject`, by names in any letter case. Reading never fails; it gives Null instead.
class TPropValueObject : public TInterfacedObject<IPropValueObject>
{
public:
    TVariant GetPropValue(const Ref<IInterface>& row, const QString& name) override;
    void SetPropValue(const Ref<IInterface>& row, const QString& name, const TVariant& value) override;
};

/// The field texts of a tax item, as the query that produced it shows them.
class TTaxItemValueObject : public TInterfacedObject<IPropValueObject>
{
public:
    explicit TTaxItemValueObject(Ref<ITaxItemManager> source) : m_source(std::move(source)) {}

    TVariant GetPropValue(const Ref<IInterface>& row, const QString& name) override;
    /// A query's rows cannot be changed: this fails where reading would, and stores nothing.
    void SetPropValue(const Ref<IInterface>& row, const QString& name, const TVariant& value) override;

private:
    Ref<ITaxItemManager> m_source;
};
