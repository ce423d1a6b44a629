#pragma once

#include "host/interfaces/f_QueryIntf.h"
#include "host/interfaces/f_TaxItemIntf.h"

/// The conditions of a query over the current agent's rows.
class ITaxItemQueryParam : public Extends<IInterface>
{
public:
    /// The first income month.
    virtual void SetSDYFFrom(const QString& month) = 0;
    /// The last income month.
    virtual void SetSDYFTo(const QString& month) = 0;
    /// The detail view sets 1 before the months.
    virtual void SetQueryType(int type) = 0;
};

/// What to preview or print.
class ITaxItemPrintParam : public Extends<IInterface>
{
public:
    /// The `ITaxItems` that will be printed, which the module sorts first.
    virtual Ref<IInterface> GetPrintItems() = 0;
    /// 1 previews, 0 prints at once.
    virtual void SetPreview(int preview) = 0;
    /// The rows to print.
    virtual void SetItems(const Ref<ITaxItems>& items) = 0;
};

/// Queries, pages and prints the rows of one report.
class ITaxItemManager : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{BEEC1683-28BB-4ACC-8875-AE32E60641EC}"};

    /// The result of the last query, open or print.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// A named field of a row as it is shown.
    virtual QString GetFieldText(const Ref<ITaxItem>& item, const QString& field) = 0;
    /// The columns of the result.
    virtual Ref<IColumnInfos> GetColumnInfos() = 0;
    /// The rows of the current page.
    virtual Ref<ITaxItems> GetItems() = 0;
    /// The paging of the manager's own query.
    virtual Ref<IPageInfo> GetPageInfo() = 0;
    /// The conditions of its own query: the same object every time.
    virtual Ref<ITaxItemQueryParam> GetQueryParam() = 0;
    /// The list that its own query fills.
    virtual Ref<ITaxItems> GetItemList() = 0;
    /// A new, empty list.
    virtual Ref<ITaxItems> NewItemList() = 0;
    /// The parameters for `PrintItems`.
    virtual Ref<ITaxItemPrintParam> GetPrintParam() = 0;
    /// New conditions, apart from the manager's own. The module passes 0.
    virtual Ref<ITaxItemQueryParam> NewQueryParam(int reserved) = 0;
    /// A new item with all amounts 0 that is stored nowhere.
    virtual Ref<ITaxItem> NewTaxItem(const QString& code) = 0;
    /// 0 when the query is open and its columns are known.
    virtual int OpenQuery(QString& message) = 0;
    /// 0 when the list holds all rows that meet the conditions, -1 on failure. The module passes true, 0, none and
    /// 0.
    virtual int QueryItems(Ref<ITaxItems>& list, bool replace, int reserved1, const Ref<ITaxItemQueryParam>& conditions,
                           const Ref<IInterface>& extra, int reserved2) = 0;
    /// Previews or prints, and waits. The module ignores the text and shows `GetErrorInfo` instead.
    virtual QString PrintItems(const Ref<ITaxItemPrintParam>& params, int reserved) = 0;
};

/// The current agent's amounts under the fiscal unified payroll.
class ICZTFManager : public Extends<IInterface>
{
public:
    /// The tax already paid that way in that month. The module passes 0.
    virtual Money GetCZTFDYYJSE(const QString& month, int reserved) = 0;
};

/// Hands out the managers of the reports; each must be the same object every time.
class IReportManagerService : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{C1810D96-E286-489C-8E01-EF12C6D8859E}"};

    virtual Ref<ITaxItemManager> GetSB0603Manager() = 0;
    virtual Ref<ITaxItemManager> GetSB0611Manager() = 0;
    virtual Ref<ITaxItemManager> GetSB0636Manager() = 0;
    virtual Ref<ICZTFManager> GetCZTFManager() = 0;
};
