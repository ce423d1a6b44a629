/*
 * Gives the module access to one report's rows: it makes the conditions, lists and print choices
 * that the module fills in, and takes them back as interfaces when it queries or prints. The
 * manager also keeps one set of conditions and one list of its own, and its pager is built on that
 * list.
 */
#pragma once

#include "host/interfaces/f_TaxMgrIntf.h"
#include "refhost/objects/ErrorInfo.h"
#include "refhost/objects/TaxItem.h"
#include "refhost/services/Host.h"
#include "refhost/services/QueryResult.h"

namespace refhost {

class QueryConditions : public TInterfacedObject<ITaxItemQueryParam>
{
public:
    void SetSDYFFrom(const QString& month) override { from = month; }
    void SetSDYFTo(const QString& month) override { to = month; }
    /// This host knows one type of query.
    void SetQueryType(int) override {}

    QString from;
    QString to;
};

/// The current agent's rows of one report.
class TaxItemManager : public ReportingService<BusinessObject<ITaxItemManager>>
{
public:
    TaxItemManager(Host& host, const QString& reportCode) : m_host(host), m_reportCode(reportCode) {}

    QString GetFieldText(const Ref<ITaxItem>& item, const QString& field) override;
    Ref<IColumnInfos> GetColumnInfos() override { return m_columns; }
    Ref<ITaxItems> GetItems() override { return m_pager->CurrentPage(); }
    Ref<IPageInfo> GetPageInfo() override { return m_pager; }
    // Hands out the shared object, so months set through it also appear in the printed heading;
    // those set on an object from `NewQueryParam` do not.
    Ref<ITaxItemQueryParam> GetQueryParam() override { return m_conditions; }
    Ref<ITaxItems> GetItemList() override { return m_items; }
    // A separate list, which the manager does not keep and its pager is not given.
    Ref<ITaxItems> NewItemList() override { return Make<TaxItemList>(); }
    Ref<ITaxItemPrintParam> GetPrintParam() override { return Make<PrintChoice>(); }
    Ref<ITaxItemQueryParam> NewQueryParam(int) override { return Make<QueryConditions>(); }
    // Only the income item is filled in; the other fields keep the defaults of `IncomeRow`.
    Ref<ITaxItem> NewTaxItem(const QString& code) override { return Make<TaxItem>(IncomeRow{.incomeItem = code}); }
    int OpenQuery(QString& message) override;
    int QueryItems(Ref<ITaxItems>& list, bool replace, int, const Ref<ITaxItemQueryParam>& conditions,
                   const Ref<IInterface>&, int) override;
    QString PrintItems(const Ref<ITaxItemPrintParam>& params, int) override;

private:
    TableReport PageReport(const TaxItemList& page);

    Host& m_host;
    QString m_reportCode;
    Ref<QueryConditions> m_conditions = Make<QueryConditions>();
    Ref<TaxItemList> m_items = Make<TaxItemList>();
    // Has to stay below `m_items`, since members are initialised in the order of their
    // declaration. Assigning another list to `m_items` later would leave the pager with the old
    // one.
    Ref<Pager> m_pager = Make<Pager>(m_items);
    // Empty until `OpenQuery` has run.
    Ref<ColumnList> m_columns;
};

} // namespace refhost
