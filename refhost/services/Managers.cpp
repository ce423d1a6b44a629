/*
 * Carries out the managers' operations that are more than a line: the taxpayer check goes to the
 * books, and usage and help events go to the debugger's trace.
 */
#include "refhost/services/Managers.h"

namespace refhost {

namespace {

void NoteInTrace(Host& host, const QString& text)
{
    // Without a debugger that is enabled the text is dropped.
    if (const Ref<IDebugger> log = host.services->GetDebugger(); log && log->IsEnabled())
        log->SetFuncCode(GbkText(text), {}, 0);
}

} // namespace

int TaxpayerManager::CheckNsr()
{
    return Attempt([this] { m_books.CheckTaxpayers(m_books.CurrentAgentId()); });
}

GbkText MenuManager::GetMenuID(const GbkText& menuCode)
{
    // One menu code has a screen of another name; the others serve as their own id.
    return menuCode == GbkText(MENUCODE_TAX_PAYMENT) ? GbkText("税款缴纳") : menuCode;
}

void UsageLog::AddHotSpot(const QString& code)
{
    NoteInTrace(m_host, "usage " + code);
}

void UsageLog::AddDeclareHotSpot(const Ref<IDeclareInfo>& declaration)
{
    AddHotSpot(declaration->GetReportCode() + ' ' + declaration->GetSDYF());
}

QString OnlineHelp::OpenHelp(const QString& funcCode)
{
    NoteInTrace(m_host, "help opened for " + funcCode);
    return {};
}

QString OnlineHelp::CloseHelp()
{
    NoteInTrace(m_host, "help closed");
    return {};
}

} // namespace refhost
