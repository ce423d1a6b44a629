#include "refhost/services/Host.h"

#include "refhost/services/BatchService.h"
#include "refhost/services/CommonServices.h"
#include "refhost/services/DeclarationServices.h"
#include "refhost/services/Dictionaries.h"
#include "refhost/services/ExcelService.h"
#include "refhost/services/Hubs.h"
#include "refhost/services/ImportManager.h"
#include "refhost/services/Managers.h"
#include "refhost/services/OperatorManager.h"
#include "refhost/services/SqlService.h"
#include "refhost/services/TaxItemManager.h"
#include "refhost/store/Files.h"
#include "refhost/store/StoreFile.h"

#include <QCoreApplication>

namespace refhost {

namespace {

ServiceFactory* publishedFactory = nullptr;

constexpr TServiceLibraryProcs ServiceLibrary{[](Ref<IServiceFactory>& factory) { factory = Ref(publishedFactory); }};

} // namespace

const ScreenEntry* FindScreen(const QString& id)
{
    const auto found = std::ranges::find_if(Screens, [&](const ScreenEntry* screen) { return id == screen->id; });
    return found == std::end(Screens) ? nullptr : *found;
}

Host::Host(const QString& folder, int enterprises, QWidget* mainWindow)
    : dataFolder(folder, &m_made), settings(Settings::Load(dataFolder.filePath("settings.ini"))),
      m_log(LogFile::Open(dataFolder.filePath(LogFile::Name), false)),
      database(PrepareStore(dataFolder, enterprises, &m_made)), books(database, settings, dataFolder),
      m_mainFrame(
          MAIN_FRAME_CLASS, [this](TMessage& message) { MainFrameProc(message); }, mainWindow),
      m_serviceLibrary(SERVICE_LIBRARY_CLASS, &ServiceLibrary)
{
    // A batch run commits once for each enterprise; with a write-ahead log that is safe without waiting for the disk.
    database.RunWhenFree("PRAGMA journal_mode = WAL");
    database.Run("PRAGMA synchronous = NORMAL");
    // The first read through the log makes the shared memory file beside the store whole, which a full disk refuses:
    // better now, while the start can still be taken back, than in the first window.
    database.Value("SELECT count(*) FROM agents");
    // Only now that the store is there and can be used: a start that is refused leaves the folder as it was. So too
    // the log, which was opened before the store if it was there, is made only now if it was not.
    const QString settingsFile = dataFolder.filePath("settings.ini");
    m_made.Making(settingsFile);
    Settings::WriteDefaults(settingsFile);
    m_made.Making(dataFolder.filePath(LogFile::Name));
    AddServices();
    // Until the log is there to stay, SQLite's words on a failure go to the standard error, beside the refusal.
    database.LogTo([this](const QString& text) {
        // Never in place of the failure that it tells of, as a log taken away would make it.
        if (const Ref<IDebugger> log = services->GetDebugger())
            log->WriteErrorW(text, {}, 0);
    });
    m_made.Keep();

    mainFrame = m_mainFrame.Handle();
    appPath = QCoreApplication::applicationDirPath() + '/';
    subAppFile = ModuleFile;
    subApp.CodeLength = std::uint8_t(qstrlen(qstrcpy(subApp.Code, "IIT")));
    publishedFactory = services.Get();
    Install(this);
}

Host::~Host()
{
    Install(nullptr);
    publishedFactory = nullptr;
    services->DropServices();
}

void Host::AddServices()
{
    AddHubs(*this);
    services->Set<IDebugger>(Make<LogFile>(settings, dataFolder.filePath(LogFile::Name), std::move(m_log)));
    services->Set<IObjectMaker>(Make<ObjectMaker>());
    services->Set<IBaseFuncs>(Make<BaseFuncs>());
    services->Set<IPlatformManager>(Make<PlatformManager>(*this));
    services->Set<ISystemService>(Make<SystemService>(*this));
    services->Set<ISysConfig>(Make<SysConfig>(settings));
    services->Set<IUserConfig>(Make<UserConfig>(database));
    services->Set<IDBService>(Make<SqlService>(database));
    services->Set<IExcelService>(Make<ExcelService>());

    services->Set<IZZLXCodeDict>(Make<DocumentTypes>());
    services->Set<ISDXMCodeDict>(Make<IncomeItems>());
    services->Set<ISwitchParam>(Make<SwitchParam>(settings));
    services->Set<IRDCJCodeDict>(Make<UsageCodes>());

    services->Set<IKjywrInfoManager>(Make<AgentManager>(books));
    services->Set<ITaxNsrManager>(Make<TaxpayerManager>(books));
    services->Set<IMenuManager>(Make<MenuManager>());
    services->Set<ICZYManager>(Make<OperatorManager>(books));
    services->Set<IOnlineHelpMgr>(Make<OnlineHelp>(*this));
    services->Set<IDLBManager>(Make<AgencyManager>(*this));
    services->Set<IRDCJManager>(Make<UsageLog>(*this));
    services->Set<IReportFillModeManager>(Make<FillModeManager>(settings));
    services->Set<ICZTFManager>(Make<FiscalPayrollManager>(books));
    services->Set<IPLDRService>(Make<ImportService>(*this));

    services->Set<ISBInfo>(Make<DeclarationContext>(books));
    services->Set<IGenerateReportData>(Make<ReportGenerator>(books));
    services->Set<IDeclareFeedback>(Make<FilingService>(*this));
    services->Set<IMediaService>(Make<MediaService>(*this));
    services->Set<IAmendDeclare>(Make<AmendService>(books));
    services->Set<ITavikManager>(Make<WithholdingManager>(*this));
    services->Set<IPLCLDQYYWK>(Make<BatchService>(*this));

    for (const char* reportCode : {REPORT_SB0603, REPORT_SB0611, REPORT_SB0636})
        services->Set<ITaxItemManager>(Make<TaxItemManager>(*this, reportCode), reportCode);
}

void Host::SwitchAgent(int agentId)
{
    books.SetCurrentAgentId(books.FindAgent(agentId).id);
    ContextChanged();
}

void Host::SwitchMonth(const QString& month)
{
    if (!FirstDayOf(month).isValid())
        throw Exception(Format("“%s”不是有效的所得月份。", month));
    books.SetIncomeMonth(month);
    ContextChanged();
}

void Host::ReloadScreens()
{
    for (const HWND window : std::vector(m_screenWindows))
        SendWindowMessage(window, WM_HOST_RELOAD);
}

Ref<IErrorInfo> Host::ResultFile(const QStringList& lines)
{
    const QString text = lines.join(CRLF) + CRLF;
    const QString path = dataFolder.filePath(Format("results/%d.txt", ++m_resultFiles));
    try {
        WriteWholeFile(path, GbkText(text).Bytes());
        return Make<ErrorInfo>(path, RESULTKIND_FILE);
    } catch (const Exception&) {
        return Make<ErrorInfo>(text);
    }
}

QString Host::UserSetting(const QString& section, const QString& key, const QString& fallback)
{
    return services->Get<IUserConfig>()->ReadValue(section, key, fallback);
}

// The batch screen has warned that they go with it.
void Host::DiscardImports()
{
    const Ref<IPLDRService> service = services->Get<IPLDRService>();
    const Ref<IPLDRItems> items = service ? service->GetPLDRManager()->GetItems() : nullptr;
    while (items && items->GetCount() > 0)
        items->Remove(items->GetItem(0));
}

void Host::MainFrameProc(TMessage& message)
{
    if (message.Msg == WM_HOST_RUNINMAINTHREAD) {
        message.Result = reinterpret_cast<TMainThreadProc>(message.WParam)(reinterpret_cast<void*>(message.LParam));
    } else if (message.Msg == WM_COPYDATA) {
        const auto& block = *reinterpret_cast<const COPYDATASTRUCT*>(message.LParam);
        const QByteArray text(static_cast<const char*>(block.lpData), qsizetype(block.cbData) - 1);
        if (block.dwData == COPYDATA_FORM_DESTROYED && text == BatchScreen.id)
            DiscardImports();
        CopyDataReceived(int(block.dwData), GbkText::FromBytes(text).ToString());
    }
}

} // namespace refhost
