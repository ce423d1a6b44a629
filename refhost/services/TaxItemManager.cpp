#include "refhost/services/TaxItemManager.h"

namespace refhost {

namespace {

constexpr char NoDetailView[] = "尚不支持明细查询。";

} // namespace

int TaxItemManager::QueryItems(Ref<ITaxItems>& list, bool replace, int, const Ref<ITaxItemQueryParam>& conditions,
                               const Ref<IInterface>&, int)
{
    return Attempt([&] {
        const QueryConditions& months = ObjectOf<QueryConditions>(conditions);
        std::vector<Ref<TaxItem>>& items = ObjectOf<TaxItemList>(list).items;
        if (replace)
            items.clear();
        for (IncomeRow& row : m_host.books.Rows(m_host.books.CurrentAgentId(), m_reportCode, months.from, months.to))
            items.push_back(Make<TaxItem>(std::move(row)));
    });
}

QString TaxItemManager::GetFieldText(const Ref<ITaxItem>& item, const QString& field)
{
    return item->GetValueByName(field);
}

int TaxItemManager::OpenQuery(QString&)
{
    return Attempt([] { throw Exception(NoDetailView); });
}

Ref<IColumnInfos> TaxItemManager::GetColumnInfos()
{
    throw Exception(NoDetailView);
}

Ref<ITaxItems> TaxItemManager::GetItems()
{
    throw Exception(NoDetailView);
}

Ref<IPageInfo> TaxItemManager::GetPageInfo()
{
    throw Exception(NoDetailView);
}

Ref<ITaxItemPrintParam> TaxItemManager::GetPrintParam()
{
    throw Exception(NoDetailView);
}

QString TaxItemManager::PrintItems(const Ref<ITaxItemPrintParam>&, int)
{
    throw Exception(NoDetailView);
}

} // namespace refhost
