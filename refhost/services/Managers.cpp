#include "refhost/services/Managers.h"

namespace refhost {

int TaxpayerManager::CheckNsr()
{
    return Attempt([this] {
        QStringList names;
        for (const TaxpayerRecord& taxpayer : m_books.Taxpayers(m_books.CurrentAgentId())) {
            if (taxpayer.documentNumber.isEmpty())
                names += taxpayer.name;
        }
        if (!names.isEmpty())
            throw Exception("以下人员没有证照号码，不能申报：" + names.join("、"));
    });
}

GbkText MenuManager::GetMenuID(const GbkText& menuCode)
{
    return menuCode == GbkText(MENUCODE_TAX_PAYMENT) ? GbkText("税款缴纳") : menuCode;
}

void UsageLog::AddHotSpot(const QString& code)
{
    if (const Ref<IDebugger> log = m_host.services->GetDebugger(); log && log->IsEnabled())
        log->SetFuncCode(GbkText("usage " + code), {}, 0);
}

void UsageLog::AddDeclareHotSpot(const Ref<IDeclareInfo>& declaration)
{
    AddHotSpot(declaration->GetReportCode() + ' ' + declaration->GetSDYF());
}

} // namespace refhost
