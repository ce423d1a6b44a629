/*
 * Gives the module its services in groups, through four hub objects. A hub stores no service: a
 * getter looks it up in the host's ServiceFactory when it is called. That is why AddHubs can run
 * before the other services are registered, and why a service that a derived host adds later, such
 * as IUIService, is found as well.
 */
#include "refhost/services/Hubs.h"

#include "host/interfaces/f_CodeDictIntf.h"
#include "host/interfaces/f_DeclareFeedbackIntf.h"
#include "host/interfaces/f_GlobalAccessIntf.h"
#include "host/interfaces/f_TaxMgrIntf.h"
#include "refhost/objects/Agent.h"
#include "refhost/services/Host.h"

namespace refhost {

namespace {

// Common base that spares the hubs their own lookup. It holds a plain reference, so a hub does not
// keep the host alive and must not be used after it.
template <class Interface>
class Hub : public TInterfacedObject<Interface>
{
public:
    explicit Hub(Host& host) : m_host(host) {}

protected:
    // The variant has to match the one given to Set at registration. The services registered
    // without one are asked for with the empty default.
    template <class Part>
    Ref<Part> Give(const QString& variant = {})
    {
        return m_host.services->template Request<Part>(variant);
    }

    Host& m_host;
};

class GlobalAccess : public Hub<IGlobalAccess>
{
public:
    using Hub::Hub;

    Ref<IDBService> GetDBService() override { return Give<IDBService>(); }
    Ref<IUIService> GetUIService() override { return Give<IUIService>(); }
    Ref<IExcelService> GetExcelService() override { return Give<IExcelService>(); }
    Ref<IBaseFuncs> GetBaseFuncs() override { return Give<IBaseFuncs>(); }
    Ref<IPlatformManager> GetPlatformManager() override { return Give<IPlatformManager>(); }
    Ref<IKjywrInfo> GetCurKjywrInfo() override
    {
        // The current agent is not a service of its own, so it is found by id in the agent
        // manager's list. The id is read on each call, and after Host::SwitchAgent the next call
        // looks for the new agent.
        return Give<IKjywrInfoManager>()->GetKjywrList()->FindById(m_host.books.CurrentAgentId());
    }
    Ref<ISystemService> GetSystemService() override { return Give<ISystemService>(); }
    Ref<ISysConfig> GetSysConfig() override { return Give<ISysConfig>(); }
    Ref<IUserConfig> GetUserConfig() override { return Give<IUserConfig>(); }
    Ref<ISBInfo> GetSBInfo() override { return Give<ISBInfo>(); }
    Ref<IMediaService> GetMediaService() override { return Give<IMediaService>(); }
};

class DeclareFeedbackManager : public Hub<IDeclareFeedbackManager>
{
public:
    using Hub::Hub;

    Ref<IGenerateReportData> GetGenerateReportData() override { return Give<IGenerateReportData>(); }
    Ref<IAmendDeclare> GetAmendDeclare() override { return Give<IAmendDeclare>(); }
    Ref<IDeclareFeedback> GetDeclareFeedback() override { return Give<IDeclareFeedback>(); }
};

class CodeDictManager : public Hub<ICodeDictManager>
{
public:
    using Hub::Hub;

    Ref<IZZLXCodeDict> GetZZLXCodeDict() override { return Give<IZZLXCodeDict>(); }
    Ref<ISDXMCodeDict> GetSDXMCodeDict() override { return Give<ISDXMCodeDict>(); }
    Ref<ISwitchParam> GetSwitchParam() override { return Give<ISwitchParam>(); }
    Ref<IRDCJCodeDict> GetRDCJCodeDict() override { return Give<IRDCJCodeDict>(); }
};

// The three tax item managers share one interface, so the report code tells them apart.
// Host::AddServices registers them under the same three codes; a further report needs an entry
// there and a getter here.
class ReportManagerService : public Hub<IReportManagerService>
{
public:
    using Hub::Hub;

    Ref<ITaxItemManager> GetSB0603Manager() override { return Give<ITaxItemManager>(REPORT_SB0603); }
    Ref<ITaxItemManager> GetSB0611Manager() override { return Give<ITaxItemManager>(REPORT_SB0611); }
    Ref<ITaxItemManager> GetSB0636Manager() override { return Give<ITaxItemManager>(REPORT_SB0636); }
    Ref<ICZTFManager> GetCZTFManager() override { return Give<ICZTFManager>(); }
};

} // namespace

// Runs while the host is still being constructed. The factory must already exist, but the hubs
// only store the reference and look nothing up yet.
void AddHubs(Host& host)
{
    host.services->Set<IGlobalAccess>(Make<GlobalAccess>(host));
    host.services->Set<IDeclareFeedbackManager>(Make<DeclareFeedbackManager>(host));
    host.services->Set<ICodeDictManager>(Make<CodeDictManager>(host));
    host.services->Set<IReportManagerService>(Make<ReportManagerService>(host));
}

} // namespace refhost
