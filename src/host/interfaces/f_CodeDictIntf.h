#pragma once

#include "platform/Interface.h"
#include "platform/Text.h"

/// The base of the code dictionaries.
class ICodeDict : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{831443AD-5D64-4EE9-95F5-D752907BA565}"};
};

/// A dictionary of codes and names.
class IBaseCodeDict : public Extends<ICodeDict>
{
public:
    static constexpr InterfaceId IID{"{78E72270-C09D-4120-B6A7-E89F86E1A9FE}"};

    /// The code's name. Printing also passes names, so an unknown code should come back unchanged.
    virtual GbkText GetName(const QString& code) = 0;
};

/// The types of identity documents.
class IZZLXCodeDict : public Extends<IBaseCodeDict>
{
public:
    static constexpr InterfaceId IID{"{46D41499-3F9C-4B9E-BFFD-B9F5D82676DB}"};

    /// The code of the usual type.
    virtual GbkText GetDefaultCode() = 0;
    /// Its name.
    virtual GbkText GetDefaultName() = 0;
};

/// The income items.
class ISDXMCodeDict : public Extends<IBaseCodeDict>
{
public:
    /// The code of normal wages and salaries.
    virtual GbkText GetDefaultCode() = 0;
};

/// The rule that limits corrections around the switchover of the tax office's core system.
class ISwitchParam : public Extends<IInterface>
{
public:
    /// "-1": the limit is `ISysConfig::GetSwitchSDYF`; "0": it follows `GetSwitchDate`; anything else: no limit.
    virtual QString GetSwitchFlag() = 0;
    /// A text that begins with the six digits of the switchover month.
    virtual QString GetSwitchDate() = 0;
};

/// The codes of the usage events.
class IRDCJCodeDict : public Extends<IInterface>
{
public:
    /// The batch screen was opened.
    virtual QString GetPLCLCode() = 0;
    /// Reports were exported in a batch.
    virtual QString GetPLDCCode() = 0;
    /// Reports were printed in a batch.
    virtual QString GetPLDYCode() = 0;
    /// A network declaration was chosen.
    virtual QString GetWLSBCode() = 0;
    /// A network feedback fetch was chosen.
    virtual QString GetWLFKCode() = 0;
};

/// Hands out the code dictionaries; asked anew at every use.
class ICodeDictManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{5E66734C-D7F6-412E-BB11-75A736E78733}"};

    virtual Ref<IZZLXCodeDict> GetZZLXCodeDict() = 0;
    virtual Ref<ISDXMCodeDict> GetSDXMCodeDict() = 0;
    virtual Ref<ISwitchParam> GetSwitchParam() = 0;
    virtual Ref<IRDCJCodeDict> GetRDCJCodeDict() = 0;
};
