/*
 * Small managers that answer the module's questions from the books, the settings and the host.
 * Most of them pass a call straight on for the current agent or the working month and hold no data
 * of their own; AgentManager is the exception, with the list it made at the start. They keep plain
 * references to the host, its books or its settings, which must therefore outlive them.
 */
#pragma once

#include "host/interfaces/f_DLBManagerIntf.h"
#include "host/interfaces/f_MenuMgrIntf.h"
#include "host/interfaces/f_OnlineHelpMgrIntf.h"
#include "host/interfaces/f_RDCJMgrIntf.h"
#include "host/interfaces/f_ReportFillModeIntf.h"
#include "host/interfaces/f_SBInfoIntf.h"
#include "host/interfaces/f_TaxMgrIntf.h"
#include "host/interfaces/f_TaxNsrIntf.h"
#include "refhost/objects/Agent.h"
#include "refhost/objects/ErrorInfo.h"
#include "refhost/services/Host.h"

namespace refhost {

/// Reads the agents once: this host has no way to add or change one.
class AgentManager : public TInterfacedObject<IKjywrInfoManager>
{
public:
    explicit AgentManager(Books& books) : m_agents(Make<AgentList>(books.Agents())) {}

    // Every caller gets the same list object.
    Ref<IKjywrInfos> GetKjywrList() override { return m_agents; }

private:
    Ref<IKjywrInfos> m_agents;
};

/// Its check wants a document number for everybody.
class TaxpayerManager : public ReportingService<TInterfacedObject<ITaxNsrManager>>
{
public:
    explicit TaxpayerManager(Books& books) : m_books(books) {}

    int CheckNsr() override;

private:
    // The agent is looked up at each check, so a switch of agent takes effect without a new
    // manager.
    Books& m_books;
};

// Names the screens that the module may open. The ids are fixed text, apart from the declaration
// screen's, which comes from DeclareScreen so that both stay the same.
class MenuManager : public TInterfacedObject<IMenuManager>
{
public:
    GbkText GetMenuID(const GbkText& menuCode) override;
    GbkText GetDeclareFeedbackMenuID() override { return GbkText(DeclareScreen.id); }
    GbkText GetSB0603SimpleMenuID() override { return GbkText("工资薪金简易填写"); }
    GbkText GetSB0603MenuID() override { return GbkText("扣缴所得税报告表填写"); }
    GbkText GetSB0611MenuID() override { return GbkText("特定行业工资薪金报告表填写"); }
    GbkText GetSB0636MenuID() override { return GbkText("限售股转让所得报告表填写"); }
    /// This host has no users, and so no rights to check.
    bool CanOpenMenu(const QString&) override { return true; }
};

class FiscalPayrollManager : public TInterfacedObject<ICZTFManager>
{
public:
    explicit FiscalPayrollManager(Books& books) : m_books(books) {}

    // The month comes from the caller, but the agent is the current one; the second argument plays
    // no part.
    Money GetCZTFDYYJSE(const QString& month, int) override
    {
        return m_books.FiscalPayrollTax(m_books.CurrentAgentId(), month);
    }

private:
    Books& m_books;
};

class AgencyManager : public TInterfacedObject<IDLBManager>
{
public:
    explicit AgencyManager(Host& host) : m_host(host) {}

    QString GetSDYF() override { return m_host.books.WorkingMonth(); }
    bool IsOnlySB0603() override { return m_host.settings.onlySB0603; }
    // Goes through the host, not straight to the books; the second argument is ignored.
    void SwitchKjywr(int kjywrId, int) override { m_host.SwitchAgent(kjywrId); }
    void Refresh() override { m_host.services->Get<ISBInfo>()->Refresh(); }

private:
    Host& m_host;
};

/// Usage events go into the trace, and nowhere else.
class UsageLog : public TInterfacedObject<IRDCJManager>
{
public:
    explicit UsageLog(Host& host) : m_host(host) {}

    void AddHotSpot(const QString& code) override;
    void AddDeclareHotSpot(const Ref<IDeclareInfo>& declaration) override;

private:
    Host& m_host;
};

/// This host has no help pages; the trace shows what it is asked for.
class OnlineHelp : public TInterfacedObject<IOnlineHelpMgr>
{
public:
    explicit OnlineHelp(Host& host) : m_host(host) {}

    QString OpenHelp(const QString& funcCode) override;
    QString CloseHelp() override;

private:
    Host& m_host;
};

// Reads the setting at each call through a reference, so a change to it shows at the next
// question.
class FillModeManager : public TInterfacedObject<IReportFillModeManager>
{
public:
    explicit FillModeManager(const Settings& settings) : m_settings(settings) {}

    // Any mode but the simple one is reported as 0.
    int GetFillMode() override { return m_settings.simpleFillMode ? FILLMODE_SIMPLE : 0; }

private:
    const Settings& m_settings;
};

} // namespace refhost
