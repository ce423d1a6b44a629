#pragma once

#include "host/interfaces/f_BaseFuncIntf.h"
#include "host/interfaces/f_DBIntf.h"
#include "host/interfaces/f_ExcelIntf.h"
#include "host/interfaces/f_KjywrIntf.h"
#include "host/interfaces/f_MediaIntf.h"
#include "host/interfaces/f_PlatformIntf.h"
#include "host/interfaces/f_SBInfoIntf.h"
#include "host/interfaces/f_SysConfigIntf.h"
#include "host/interfaces/f_UIIntf.h"
#include "host/interfaces/f_UserConfigIntf.h"

/// The hub of the host's common services. The module asks anew at every use, so each operation must be cheap and
/// give the same service every time.
class IGlobalAccess : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{5C139B2E-E55D-406F-918F-31B4A9740291}"};

    virtual Ref<IDBService> GetDBService() = 0;
    virtual Ref<IUIService> GetUIService() = 0;
    virtual Ref<IExcelService> GetExcelService() = 0;
    virtual Ref<IBaseFuncs> GetBaseFuncs() = 0;
    virtual Ref<IPlatformManager> GetPlatformManager() = 0;
    /// The agent that is current at this moment.
    virtual Ref<IKjywrInfo> GetCurKjywrInfo() = 0;
    virtual Ref<ISystemService> GetSystemService() = 0;
    virtual Ref<ISysConfig> GetSysConfig() = 0;
    virtual Ref<IUserConfig> GetUserConfig() = 0;
    virtual Ref<ISBInfo> GetSBInfo() = 0;
    virtual Ref<IMediaService> GetMediaService() = 0;
};
