#pragma once

#include "host/interfaces/f_PrintIntf.h"
#include "platform/Messages.h"

/// The host platform.
class IPlatformManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{644D3FE1-3F3E-47E4-A51C-8FC1179C5494}"};

    /// Its first two characters select the regional behaviour.
    virtual QString GetAreaCode() = 0;
    /// Previews or prints one report and waits for it. Settings that the user chooses hold for the calls that
    /// follow. On false `errorText` says why. The module passes 1 copy and 0 for the reserved values.
    virtual bool PrintReport(const QString& templateFile, const QString& configFile, const QString& printerSetFile,
                             bool preview, bool showSettings, HWND owner, const Ref<IMemDataSet>& data,
                             const Ref<IReportParams>& params, int reserved1, int reserved2, int reserved3,
                             int reserved4, int copies, QString& errorText, int reserved5, int reserved6) = 0;
    /// Opens a host function. On false the answer's item "ExecuteMsg" says why.
    virtual bool ExecuteMenu(QWidget* parentForm, const QString& menuId, QString& answer) = 0;
};

/// The host's windows and folders.
class ISystemService : public Extends<IInterface>
{
public:
    /// The window that receives `WM_HOST_DATACHANGED`, or 0.
    virtual HWND GetMainWindow() = 0;
    /// The folder of the print templates, ending with the separator.
    virtual QString GetReportDir() = 0;
    /// The folder of the Excel template, ending with the separator.
    virtual QString GetTemplateDir() = 0;
    /// Notes a screen that wants `WM_HOST_RELOAD`. The handle goes stale without notice.
    virtual void RegisterWindow(HWND window) = 0;
};
