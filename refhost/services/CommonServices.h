#pragma once

#include "host/interfaces/f_GlobalAccessIntf.h"
#include "refhost/services/Host.h"

#include <QFile>

#include <memory>

namespace refhost {

/// Appends to velmora.log in the data folder.
class LogFile : public TInterfacedObject<IDebugger>
{
public:
    static constexpr char Name[] = "velmora.log";

    /// The log at the path, opened as it is written: appending, without waiting for a reader as a fifo would make it,
    /// and only when it is a plain file, at the end of a link if it is one. Null when nothing is there, unless `make`,
    /// which makes one. Throws the refusal, with the reason.
    static std::unique_ptr<QFile> Open(const QString& path, bool make);

    /// Writes to the log that `Open` gave, or to one that it makes at the path when that gave none.
    LogFile(const Settings& settings, const QString& path, std::unique_ptr<QFile> opened);

    bool IsEnabled() override { return m_settings.trace; }
    void Start() override { Trace("start", {}); }
    void EnterMethod(const QString& name, const QString&) override { Trace("enter", name); }
    void ExitMethod(const QString& name, const QString&) override { Trace("exit", name); }
    void SetFuncCode(const GbkText& code, const GbkText&, int) override { Trace("function", code.ToString()); }
    void WriteError(const GbkText& text, const GbkText&, int) override { Write("error", text.ToString()); }
    void WriteErrorW(const QString& text, const QString&, int) override { Write("error", text); }

private:
    void Write(const char* kind, const QString& text);
    // Whoever calls, only errors are written while trace is off.
    void Trace(const char* kind, const QString& text)
    {
        if (IsEnabled())
            Write(kind, text);
    }

    const Settings& m_settings;
    std::unique_ptr<QFile> m_file;
};

/// Its registry knows one service library, the module.
class ObjectMaker : public TInterfacedObject<IObjectMaker>
{
public:
    Ref<IInterface> CreateObject(int number) override;
    Ref<IReportParams> NewReportParams() override;
};

class BaseFuncs : public TInterfacedObject<IBaseFuncs>
{
public:
    TDateTime TextToDate(const QString& text) override;
    QString ExtractValue(const QString& answer, const QString& name) override;
    QString FormatSDYF(const QString& month, const QString& format) override;
    QString DecodeSDYF(const QString& text) override;
    int CompareGH(const QString& first, const QString& second) override;
    int CompareSL(const QString& first, const QString& second) override;
    TDateTime GetSDYFStartDate(const QString& month) override { return ToDateTime(FirstDayOf(month)); }
    TDateTime GetSDYFEndDate(const QString& month) override { return ToDateTime(LastDayOf(month)); }
    QString GetPriorSDYF(const QString& month) override { return AddMonths(month, -1); }
    QString FormatMoney(double yuan, int decimals) override;
    Ref<IMemDataSet> NewMemDataSet() override;
    bool IsFileInUse(const GbkText& path) override;
};

class PlatformManager : public TInterfacedObject<IPlatformManager>
{
public:
    explicit PlatformManager(Host& host) : m_host(host) {}

    QString GetAreaCode() override { return m_host.settings.areaCode; }
    bool PrintReport(const QString& templateFile, const QString& configFile, const QString& printerSetFile,
                     bool preview, bool showSettings, HWND owner, const Ref<IMemDataSet>& data,
                     const Ref<IReportParams>& params, int, int, int, int, int copies, QString& errorText, int,
                     int) override;
    bool ExecuteMenu(QWidget* parentForm, const QString& menuId, QString& answer) override;

private:
    Host& m_host;
};

class SystemService : public TInterfacedObject<ISystemService>
{
public:
    explicit SystemService(Host& host) : m_host(host) {}

    HWND GetMainWindow() override { return m_host.mainFrame; }
    QString GetReportDir() override { return m_host.TemplateFolder(); }
    QString GetTemplateDir() override { return m_host.TemplateFolder(); }
    void RegisterWindow(HWND window) override { m_host.RegisterScreenWindow(window); }

private:
    Host& m_host;
};

class SysConfig : public TInterfacedObject<ISysConfig>
{
public:
    explicit SysConfig(const Settings& settings) : m_settings(settings) {}

    bool IsMergeMode() override { return m_settings.mergeMode; }
    int GetSendInterval() override { return m_settings.sendInterval; }
    QString GetSwitchSDYF() override { return m_settings.switchMonth; }
    int GetHDZSCheck() override { return m_settings.approvedCheck ? 1 : 0; }
    bool IsSDYFLocked() override { return m_settings.monthLocked; }
    bool IsCorrectOpen() override { return m_settings.correctionOpen; }

private:
    const Settings& m_settings;
};

/// Kept in memory as well as in the store, so that reading, and writing an unchanged value, cost next to nothing.
class UserConfig : public TInterfacedObject<IUserConfig>
{
public:
    explicit UserConfig(Database& database);

    TDateTime GetLastSendTime() override;
    void SetLastSendTime(TDateTime time) override;
    QString ReadValue(const QString& section, const QString& key, const QString& fallback) override;
    void WriteValue(const QString& section, const QString& key, const QString& value) override;

private:
    Database& m_database;
    QHash<QString, QHash<QString, QString>> m_sections;
};

} // namespace refhost
