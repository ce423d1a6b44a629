#include "refhost/shell/MainWindow.h"

#include "host/interfaces/f_BaseFuncIntf.h"
#include "platform/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWindow>

namespace refhost {

void SetUpChineseInterface()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setFont(YaHeiFont(13));
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

/// Holds one screen. It stays until the screen has freed itself, which may be well after it was closed.
class MainWindow::Page : public QWidget
{
public:
    Page(const ScreenEntry& entry, TForm* shown, const QString& openedFor)
        : screen(entry), context(openedFor), m_form(shown)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(shown);
        m_object.HoldsForm = true;
        SendWindowMessage(shown->Handle(), WM_HOST_SETPAGE, 0, reinterpret_cast<LPARAM>(&m_object));
    }

    TForm* Form() const { return static_cast<TForm*>(m_form.data()); }
    bool IsOpen() const { return m_form && !Form()->IsClosed(); }

    const ScreenEntry& screen;
    /// The enterprise and the month that the screen was opened for.
    const QString context;
    /// Another page has been in front since, and may have changed what this one shows.
    bool wasHidden = false;

private:
    void hideEvent(QHideEvent* event) override { wasHidden = wasHidden || !event->spontaneous(); }

    QPointer<QWidget> m_form;
    THostPageObject m_object;
};

MainWindow::MainWindow(const Options& options)
    : Host(options.dataFolder, options.enterprises, this), m_toolBar(addToolBar("功能")),
      m_agentPicker(new QComboBox(this)), m_monthPicker(new QComboBox(this)), m_pages(new QTabWidget(this)),
      m_waitWindow(new BusyWindow(this, false)), m_closeWhenUnblocked(new QTimer(this))
{
    if (!options.areaCode.isEmpty())
        settings.areaCode = options.areaCode;
    services->Set<IUIService>(Make<Dialogs>(*this, this));
    m_module.emplace(*this, options.module.isEmpty() ? appPath + ModuleFile : options.module);
    Application->OnException = [this](const QString& message) { ReportFailure(message); };

    setWindowTitle("Velmora 参考宿主程序");
    setContextMenuPolicy(Qt::NoContextMenu);
    // The screens fit their columns to the width of the display.
    const QSize display = screen()->availableSize();
    resize(display.width(), std::min(display.height() - 40, 760));
    AddToolBar();
    m_pages->setDocumentMode(true);
    m_pages->setTabsClosable(true);
    setCentralWidget(m_pages);
    connect(m_pages, &QTabWidget::tabCloseRequested, this, [this](int index) { ClosePage(*PageAt(index)); });
    connect(m_pages, &QTabWidget::currentChanged, this, Bind(this, &MainWindow::UpdateCurrentPage),
            Qt::QueuedConnection);

    statusBar()->addWidget(new QLabel("示例数据 · 模拟税局：不联网，不计算税款"));
    statusBar()->addPermanentWidget(new QLabel("地区代码 " + settings.areaCode));
    // While a progress window or a box shows, the close button never reaches `closeEvent`.
    m_blockedClose = BlockedCloseWatch::ForDisplay(this, [this] { CloseBlocked(); });
    m_closeWhenUnblocked->callOnTimeout(this, [this] {
        if (QApplication::activeModalWidget())
            return;
        m_closeWhenUnblocked->stop();
        close();
    });
    if (m_blockedClose)
        QCoreApplication::instance()->installNativeEventFilter(m_blockedClose.get());
}

MainWindow::~MainWindow()
{
    m_module.reset();
    Application->OnException = nullptr;
}

void MainWindow::AddToolBar()
{
    m_toolBar->setMovable(false);
    for (const ScreenEntry* entry : Screens) {
        m_toolBar->addAction(entry->title, this, Bind(this, [this, entry] {
                                 if (Page* page = PageOf(*entry))
                                     m_pages->setCurrentWidget(page);
                                 else
                                     OpenScreen(*entry);
                             }));
    }
    m_toolBar->addSeparator();

    m_agentPicker->setObjectName("agentPicker");
    m_agentPicker->setMaxVisibleItems(20);
    for (const AgentRecord& agent : books.Agents())
        m_agentPicker->addItem(agent.name, agent.id);
    m_monthPicker->setObjectName("monthPicker");
    for (int age = 0; age <= 6; ++age) {
        const QString month = AddMonths(books.WorkingMonth(), -age);
        m_monthPicker->addItem(FirstDayOf(month).toString(SDYF_FORMAT), month);
    }
    m_toolBar->addWidget(new QLabel("  企业 "));
    m_toolBar->addWidget(m_agentPicker);
    m_toolBar->addWidget(new QLabel("  所得月份 "));
    m_toolBar->addWidget(m_monthPicker);
    ContextChanged();

    connect(m_agentPicker, &QComboBox::activated, this,
            Bind(this, [this] { Pick([this] { SwitchAgent(m_agentPicker->currentData().toInt()); }); }));
    connect(m_monthPicker, &QComboBox::activated, this,
            Bind(this, [this] { Pick([this] { SwitchMonth(m_monthPicker->currentData().toString()); }); }));
}

void MainWindow::Pick(const std::function<void()>& change)
{
    if (std::ranges::any_of(Application->Forms(), &TForm::HasRunningHandler))
        return ContextChanged(); // a screen is at work for the current enterprise
    change();
    UpdateCurrentPage();
}

void MainWindow::ContextChanged()
{
    m_agentPicker->setCurrentIndex(m_agentPicker->findData(books.CurrentAgentId()));
    m_monthPicker->setCurrentIndex(m_monthPicker->findData(books.IncomeMonth()));
}

QString MainWindow::Context()
{
    return Format("%d %s", books.CurrentAgentId(), books.IncomeMonth());
}

MainWindow::Page* MainWindow::PageAt(int index) const
{
    return static_cast<Page*>(m_pages->widget(index));
}

MainWindow::Page* MainWindow::PageOf(const ScreenEntry& entry) const
{
    for (int index = 0; index < m_pages->count(); ++index) {
        if (&PageAt(index)->screen == &entry && PageAt(index)->IsOpen())
            return PageAt(index);
    }
    return nullptr;
}

// A screen that is open already is opened anew, so that it starts from the current enterprise and month.
bool MainWindow::OpenScreen(const ScreenEntry& entry)
{
    if (Page* page = PageOf(entry); page && !ClosePage(*page))
        return false;
    return m_module->Show(entry);
}

void MainWindow::ShowForm(std::intptr_t parentValue, TForm* form, const QString&)
{
    auto* page = new Page(*reinterpret_cast<const ScreenEntry*>(parentValue), form, Context());
    connect(form, &QObject::destroyed, this, &MainWindow::RemoveClosedPages, Qt::QueuedConnection);
    m_pages->setCurrentIndex(m_pages->addTab(page, form->windowTitle()));
    form->show();
}

bool MainWindow::ClosePage(Page& page)
{
    const HWND window = page.IsOpen() ? page.Form()->Handle() : 0;
    if (SendWindowMessage(window, WM_HOST_QUERYCLOSE) == QUERYCLOSE_REFUSED)
        return false;
    SendWindowMessage(window, WM_HOST_CLOSEFORM);
    return true;
}

void MainWindow::RemoveClosedPages()
{
    for (int index = m_pages->count() - 1; index >= 0; --index) {
        if (!PageAt(index)->Form())
            delete PageAt(index);
    }
}

// A page that comes to the front must not show another enterprise or month than the picker, nor stale states.
void MainWindow::UpdateCurrentPage()
{
    Page* page = PageAt(m_pages->currentIndex());
    if (!page || !page->IsOpen() || &page->screen == &BatchScreen || page->Form()->HasRunningHandler())
        return;
    if (page->context != Context())
        OpenScreen(page->screen);
    else if (std::exchange(page->wasHidden, false))
        ReloadScreens();
}

void MainWindow::ShowWait(const QString& text)
{
    m_waitWindow->SetText(text);
    m_waitWindow->Present();
}

void MainWindow::MainFrameProc(TMessage& message)
{
    if (message.Msg == WM_HOST_HELP)
        statusBar()->showMessage("参考宿主程序没有帮助文档。", 5000);
    else if (message.Msg == WM_HOST_DATACHANGED)
        ContextChanged();
    else
        Host::MainFrameProc(message);
}

void MainWindow::CopyDataReceived(int code, const QString& text)
{
    if (code == COPYDATA_PAGE_STATE)
        m_toolBar->setVisible(text != "max");
    else if (code == COPYDATA_FORM_DESTROYED)
        m_toolBar->show();
}

// A box would hold up the work.
bool MainWindow::RefuseCloseAtWork()
{
    if (std::ranges::none_of(Application->Forms(), &TForm::HasRunningHandler))
        return false;
    statusBar()->showMessage("正在处理，处理完成后才能关闭本程序。", 5000);
    return true;
}

// Qt tells of no modal window's end, and a box may follow a box, so it is looked for now and then.
void MainWindow::CloseBlocked()
{
    if (!RefuseCloseAtWork())
        m_closeWhenUnblocked->start(50);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (RefuseCloseAtWork())
        return;
    const GuardLocker closing(m_closing);
    if (Page* batch = PageOf(BatchScreen); batch && !ClosePage(*batch))
        return;
    event->accept();
}

// The window system's close comes to the window's handle, which is made when it is first shown.
void MainWindow::showEvent(QShowEvent* event)
{
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    QMainWindow::showEvent(event);
}

// Qt lets the window system's close through a modal window to a window that is in a close of its own, such as while a
// screen asks whether it may close, and there takes it for done without asking. That question holds it instead.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == windowHandle() && m_closing.IsLocked()) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// One box at a time and never at once: a failing paint handler would raise the next while this one is open.
void MainWindow::ReportFailure(const QString& message)
{
    services->GetDebugger()->WriteErrorW(message, {}, 0);
    if (std::exchange(m_reportingFailure, true))
        return;
    QTimer::singleShot(0, this, [this, message] {
        if (m_module)
            ShowMessage(message);
        m_reportingFailure = false;
    });
}

} // namespace refhost
