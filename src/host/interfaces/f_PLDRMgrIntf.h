#pragma once

#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_ObjectIntf.h"
#include "host/interfaces/f_UIIntf.h"
#include "platform/Money.h"

/// The imported data of one enterprise.
class IPLDRItem : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{D1DBBE5D-614E-436C-A238-50227F2EBE67}"};

    /// The agent's code.
    virtual QString GetKJYWRBM() = 0;
    /// The enterprise's name.
    virtual QString GetKJYWRMC() = 0;
    /// The person-times.
    virtual int GetSBRC() = 0;
    /// The tax.
    virtual Money GetSE() = 0;
    /// The income.
    virtual Money GetSRE() = 0;
    /// Mirrors the item's check box.
    virtual void SetChecked(bool checked) = 0;
};

/// The imported items, at most one for each agent.
class IPLDRItems : public Extends<IInterface>
{
public:
    /// The number of items.
    virtual int GetCount() = 0;
    /// Takes the item out of the list.
    virtual void Remove(const Ref<IPLDRItem>& item) = 0;
    /// Counts from 0.
    virtual Ref<IPLDRItem> GetItem(int index) = 0;
    /// -1 when nothing was imported for that agent.
    virtual int IndexOfKJYWRBM(const QString& code) = 0;
};

/// Keeps and checks the data imported from workbooks.
class IPLDRManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{A6149B09-DD8B-4122-98FF-EAC8552FCF56}"};

    /// Writes the import template where the host decides, and says so in `GetErrorInfo`.
    virtual void SaveTemplate() = 0;
    /// 0 when the item may be processed; otherwise `GetErrorInfo` says why not.
    virtual int CheckItem(const Ref<IPLDRItem>& item) = 0;
    /// The result of the last operation.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// The manager's own list, which it keeps between calls.
    virtual Ref<IPLDRItems> GetItems() = 0;
};

/// Imports interest, dividend and bonus income.
class ILXGXHLPLDRManager : public Extends<IPLDRManager>
{
public:
    static constexpr InterfaceId IID{"{917E8221-C027-4C65-8B7E-5EEE5E53BDF6}"};

    /// Reads an .xls or .xlsx file. 0: its enterprises are among the items, and `GetErrorInfo` holds the result as
    /// a text or a file. Otherwise nothing was imported, and the text says why.
    virtual int ImportFile(const QString& fileName, const Ref<IProgressView>& progress) = 0;
};

/// The batch-import service.
class IPLDRService : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{37DB7A6D-9AAB-4076-964B-5CCDD67FEAB9}"};

    /// The same manager every time.
    virtual Ref<ILXGXHLPLDRManager> GetPLDRManager() = 0;
};
