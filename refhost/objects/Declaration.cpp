/*
 * Covers the parts of declarations and their list that take more than reading a field: copying,
 * sub-items made on demand, and searches. Searches go through the list from the front and return
 * the first match.
 */
#include "refhost/objects/Declaration.h"

#include <algorithm>

namespace refhost {

namespace {

class PendingInvalidation : public BusinessObject<IInvalidInfo>
{
public:
    int GetState() override { return INVALIDSTATE_REVOKING; }
};

} // namespace

void Declaration::Assign(const Ref<IBusinessObject>& source)
{
    // The source has to be a Declaration itself, since its private fields are read as well as its
    // record.
    const Declaration& other = ObjectOf<Declaration>(source);
    record = other.record;
    m_declarationDate = other.m_declarationDate;
    m_extraAmount = other.m_extraAmount;
    // Dropped so that the next request builds them from the copied record; otherwise the old ones
    // would still be returned.
    m_subItems = nullptr;
}

Ref<ISBCBItems> Declaration::GetSBCBItems()
{
    // Built once and then kept, so additions to the list last, but later changes to the record's
    // income items do not show in it.
    if (!m_subItems) {
        m_subItems = Make<SubItemList>();
        for (const QString& item : record.incomeItems)
            m_subItems->Add(Make<SubItem>(item));
    }
    return m_subItems;
}

Ref<IInvalidInfo> Declaration::GetInvalidInfo()
{
    return record.invalidating ? Make<PendingInvalidation>() : nullptr;
}

DeclarationList::DeclarationList(const std::vector<DeclarationRecord>& records)
{
    for (const DeclarationRecord& record : records)
        m_items.push_back(Make<Declaration>(record));
}

Ref<IDeclareInfo> DeclarationList::Find(const QString& month, const QString& reportCode)
{
    const auto found = std::ranges::find_if(m_items, [&](const Ref<IDeclareInfo>& item) {
        return item->GetSDYF() == month && item->GetReportCode() == reportCode;
    });
    return found == m_items.end() ? nullptr : *found;
}

Ref<IDeclareInfo> DeclarationList::AddNew(const QString& reportCode, int type, int, int, int, int)
{
    // The new declaration is not in the list until the caller adds it, and its month is still
    // empty.
    return Make<Declaration>(DeclarationRecord{.key = {.reportCode = reportCode}, .type = type});
}

// Gives the position from 0, or -1 if no declaration belongs to that id; the list needs to hold
// Declaration objects.
int DeclarationList::IndexOfKjywr(int kjywrId)
{
    const auto found = std::ranges::find(m_items, kjywrId, [](const auto& item) { return RecordOf(item).key.agentId; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

} // namespace refhost
