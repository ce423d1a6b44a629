/*
 * Gives access to the host's managers through constant objects that are called like functions. The
 * first call has `FetchService` get the service from the host's factory and fill a static cell;
 * later calls answer from that cell until it is emptied. The inline functions further down keep
 * nothing: they ask one of four managers anew at every call. Those four have no log tag, so a
 * failure is thrown and the `->` behind them never meets an empty reference.
 */
#pragma once

#include "host/interfaces/f_CZYXXMgrIntf.h"
#include "host/interfaces/f_CodeDictIntf.h"
#include "host/interfaces/f_DLBManagerIntf.h"
#include "host/interfaces/f_DeclareFeedbackIntf.h"
#include "host/interfaces/f_GlobalAccessIntf.h"
#include "host/interfaces/f_KJSBItemIntf.h"
#include "host/interfaces/f_MenuMgrIntf.h"
#include "host/interfaces/f_OnlineHelpMgrIntf.h"
#include "host/interfaces/f_PLCLQYYWIntf.h"
#include "host/interfaces/f_PLDRMgrIntf.h"
#include "host/interfaces/f_RDCJMgrIntf.h"
#include "host/interfaces/f_ReportFillModeIntf.h"
#include "host/interfaces/f_TavikMgrIntf.h"
#include "host/interfaces/f_TaxMgrIntf.h"

// The tag decides what a caller has to check. `GetMenuManager` has the tag "MenuManager", so its
// failure is logged and the caller must test for an empty reference. `GetCodeDictManager` has
// none, so its caller gets either a service or an exception with the failure text.
struct TServiceEntry {
    /// The message when the host cannot create the service.
    const char* FailureText;
    /// With a tag a failure is logged under it and gives an empty reference; without one it is thrown.
    const char* LogTag = nullptr;
};

/// The service in `cell`, which is filled from the host's factory first if it is empty.
Ref<IInterface> FetchService(IInterface*& cell, const InterfaceId& id, const TServiceEntry& entry);

/// Empties every getter's cache. The cells hold no reference, so nothing is released.
void ClearServiceCaches();

/// The cached getter of one host manager.
template <class Service>
struct TServiceGetter : TServiceEntry {
    // Can be const, and the getters constexpr, because the cell that it fills is static and not
    // part of the object. The temporary reference from `FetchService` lives to the end of the
    // whole expression, so the service is still held while the returned reference is made.
    Ref<Service> operator()() const
    {
        // FetchService has asked the service for this interface, and no other has a manager's ID.
        return Ref<Service>(static_cast<Service*>(FetchService(Cell, Service::IID, *this).Get()));
    }

    // One cell for each service type, not for each getter: two getters of the same type would
    // share it. It is a plain pointer that keeps nothing alive, so it must be emptied before the
    // service goes away.
    static inline IInterface* Cell = nullptr;
};

// clang-format off
inline constexpr TServiceGetter<IGlobalAccess> GetGlobalAccess{{"创建全局访问接口失败！"}};
inline constexpr TServiceGetter<IKjywrInfoManager> GetKjywrInfoManager{{"创建扣缴义务人信息管理接口失败！", "TKjywrInfoManager"}};
inline constexpr TServiceGetter<IOnlineHelpMgr> GetOnlineHelpMgr{{"创建在线帮助管理接口失败！", "OnlineHelpMgr"}};
inline constexpr TServiceGetter<ITaxNsrManager> GetTaxNsrManager{{"创建纳税人管理接口失败！", "TaxNsrManager"}};
inline constexpr TServiceGetter<IDeclareFeedbackManager> GetDeclareFeedbackManager{{"创建数据库访问接口失败！"}};
inline constexpr TServiceGetter<ICodeDictManager> GetCodeDictManager{{"创建编码字典访问接口失败！"}};
inline constexpr TServiceGetter<IMenuManager> GetMenuManager{{"创建菜单管理接口失败！", "MenuManager"}};
inline constexpr TServiceGetter<IDLBManager> GetDLBManager{{"创建代理版管理接口失败！", "DLBManager"}};
inline constexpr TServiceGetter<ITavikManager> GetTavikManager{{"创建Tavik系统管理接口失败！", "TavikManager"}};
inline constexpr TServiceGetter<IReportManagerService> GetReportManagerService{{"创建报表管理服务接口失败！"}};
inline constexpr TServiceGetter<IRDCJManager> GetRDCJManager{{"创建热点采集管理接口失败！", "RDCJManager"}};
inline constexpr TServiceGetter<IReportFillModeManager> GetReportFillModeManager{{"创建填写报表模式管理接口失败！", "ReportFillModeManager"}};
inline constexpr TServiceGetter<ICZYManager> GetCZYManager{{"创建操作员信息管理单元出错。", "ICZYManager"}};
inline constexpr TServiceGetter<IPLCLDQYYWK> GetPLCLDQYYWK{{"创建批量处理业务接口失败！"}};
// With this one there are 15 cells, which is also the size of `usedCells` in the source file.
// Another getter needs a larger array, or the sixteenth cell to be filled makes `usedCells.at`
// throw.
inline constexpr TServiceGetter<IPLDRService> GetPLDRService{{"创建批量导入接口失败！", "IPLDRService"}};

inline Ref<IDBService> GetDBService() { return GetGlobalAccess()->GetDBService(); }
inline Ref<IUIService> GetUIService() { return GetGlobalAccess()->GetUIService(); }
inline Ref<IExcelService> GetExcelService() { return GetGlobalAccess()->GetExcelService(); }
inline Ref<IBaseFuncs> GetBaseFuncs() { return GetGlobalAccess()->GetBaseFuncs(); }
inline Ref<IPlatformManager> GetPlatformManager() { return GetGlobalAccess()->GetPlatformManager(); }
inline Ref<IKjywrInfo> GetCurKjywrInfo() { return GetGlobalAccess()->GetCurKjywrInfo(); }
inline Ref<ISystemService> GetSystemService() { return GetGlobalAccess()->GetSystemService(); }
inline Ref<ISysConfig> GetSysConfig() { return GetGlobalAccess()->GetSysConfig(); }
inline Ref<IUserConfig> GetUserConfig() { return GetGlobalAccess()->GetUserConfig(); }
inline Ref<ISBInfo> GetSBInfo() { return GetGlobalAccess()->GetSBInfo(); }
inline Ref<IMediaService> GetMediaService() { return GetGlobalAccess()->GetMediaService(); }

inline Ref<IGenerateReportData> GetGenerateReportData() { return GetDeclareFeedbackManager()->GetGenerateReportData(); }
inline Ref<IAmendDeclare> GetAmendDeclare() { return GetDeclareFeedbackManager()->GetAmendDeclare(); }
inline Ref<IDeclareFeedback> GetDeclareFeedback() { return GetDeclareFeedbackManager()->GetDeclareFeedback(); }

inline Ref<IZZLXCodeDict> GetZZLXCodeDict() { return GetCodeDictManager()->GetZZLXCodeDict(); }
inline Ref<ISDXMCodeDict> GetSDXMCodeDict() { return GetCodeDictManager()->GetSDXMCodeDict(); }
inline Ref<ISwitchParam> GetSysSwitchDict() { return GetCodeDictManager()->GetSwitchParam(); }
inline Ref<IRDCJCodeDict> GetRDCJCodeDict() { return GetCodeDictManager()->GetRDCJCodeDict(); }

// These three share one interface type, so they could not be `TServiceGetter` objects: with a
// single cell for the type, the first manager fetched would answer for all of them.
inline Ref<ITaxItemManager> GetSB0603Manager() { return GetReportManagerService()->GetSB0603Manager(); }
inline Ref<ITaxItemManager> GetSB0611Manager() { return GetReportManagerService()->GetSB0611Manager(); }
inline Ref<ITaxItemManager> GetSB0636Manager() { return GetReportManagerService()->GetSB0636Manager(); }
inline Ref<ICZTFManager> GetCZTFManager() { return GetReportManagerService()->GetCZTFManager(); }
// clang-format on

/// Empty when the host has no import service.
Ref<ILXGXHLPLDRManager> GetPLDRManager();
