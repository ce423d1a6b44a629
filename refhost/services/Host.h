#pragma once

#include "host/interfaces/HostMessages.h"
#include "host/interfaces/f_UIIntf.h"
#include "refhost/modulelib/ModuleLibHost.h"
#include "refhost/print/ReportPrinter.h"
#include "refhost/services/ServiceFactory.h"
#include "refhost/store/DataFolder.h"
#include "refhost/store/SampleData.h"

#include <QFile>

#include <memory>

namespace refhost {

inline constexpr char ModuleFile[] = "Velmora.so";

/// One of the module's three screens.
struct ScreenEntry {
    /// Serves as the function code, the menu identifier and the value of --open.
    const char* id;
    const char* title;
    const char* exportName;
};
inline constexpr ScreenEntry DeclareScreen{"declare", "申报及反馈", "ShowDeclareAndFeedback"};
inline constexpr ScreenEntry CorrectScreen{"correct", "申报更正", "ShowCorrectDeclare"};
inline constexpr ScreenEntry BatchScreen{"batch", "批量处理", "ShowTaxBatchProcess"};
inline constexpr const ScreenEntry* Screens[] = {&DeclareScreen, &CorrectScreen, &BatchScreen};

/// Null when no screen has that id.
const ScreenEntry* FindScreen(const QString& id);

/// What a start of the host made in the data folder, taken away again when the start fails. As a base of the host it
/// is there before any member notes in it what that member makes, and goes only after the last of them is gone, with
/// the lock on the folder that it holds until then.
class StartRecord
{
protected:
    MadeAtStart m_made;
};

/// A host without its windows: the store and all services, published for the module for as long as it lives.
/// A derived class adds the `IUIService`, the wait window and the pages. There is one at a time.
class Host : private StartRecord, public ModuleLibHost
{
public:
    /// Throws a message for the user when the folder or its store cannot be used.
    Host(const QString& folder, int enterprises, QWidget* mainWindow);
    ~Host() override;
    Q_DISABLE_COPY_MOVE(Host)

    /// Held for as long as the host lives.
    const DataFolder dataFolder;
    Settings settings;

private:
    // A start that is refused leaves the folder as it was, so it checks each file that it reads or writes before it
    // changes any: the settings as it reads them, then the log, opened here and handed on to the log's service, and
    // then the store, whose look may play back a journal that a crash left.
    std::unique_ptr<QFile> m_log;

public:
    Database database;
    Books books;
    const Ref<ServiceFactory> services = Make<ServiceFactory>();
    ReportPrinter printer{dataFolder.filePath("prints"), [this](const QString& text) { ShowMessage(text); }};

    /// True when the screen is open afterwards.
    virtual bool OpenScreen(const ScreenEntry& screen) = 0;

    // These throw for an agent or a month that does not exist.
    void SwitchAgent(int agentId);
    void SwitchMonth(const QString& month);

    void RegisterScreenWindow(HWND window) { m_screenWindows.push_back(window); }
    /// Tells the registered screens to load their lists again.
    void ReloadScreens();

    /// A result for the module to show and delete: a GBK file with these lines, or their text if it cannot be written.
    Ref<IErrorInfo> ResultFile(const QStringList& lines);

    /// Of the Excel and the print templates, ending with the separator.
    QString TemplateFolder() const { return appPath + "templates/"; }

    /// Where an open dialog should start; the host's services set it before they ask for a file.
    QString openFolder;

    void ShowMessage(const QString& text) override { services->Get<IUIService>()->ShowMessage(text); }
    bool Confirm(const QString& question) override { return services->Get<IUIService>()->Confirm(question); }
    QString UserSetting(const QString& section, const QString& key, const QString& fallback) override;

protected:
    /// The current agent or month has changed.
    virtual void ContextChanged() {}
    /// The main window's messages. An override passes on what it does not handle.
    virtual void MainFrameProc(TMessage& message);
    /// The text of a `WM_COPYDATA` message.
    virtual void CopyDataReceived(int code, const QString& text) = 0;

private:
    void AddServices();
    void DiscardImports();

    TMessageWindow m_mainFrame;
    TWindowClass m_serviceLibrary;
    std::vector<HWND> m_screenWindows;
    int m_resultFiles = 0;
};

} // namespace refhost
