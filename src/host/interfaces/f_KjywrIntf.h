#pragma once

#include "host/interfaces/f_ObjectIntf.h"

inline constexpr int SBMODE_NETWORK = 1;
inline constexpr int DEPTMODE_BY_DEPARTMENT = 1;

/// One withholding agent: an employer, or an enterprise that an agency serves.
class IKjywrInfo : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{95A8C451-12D2-479B-B6A8-9ADED215A301}"};

    /// True when it belongs to a special industry.
    virtual bool IsTDHY() = 0;
    /// Its identifier in the host: unique, lasting and not negative.
    virtual int GetKjywrId() = 0;
    /// Its code, which is unique too.
    virtual QString GetKjywrBM() = 0;
    /// Its name.
    virtual QString GetKjywrMC() = 0;
    /// `SBMODE_NETWORK`, or another value when it declares by media file.
    virtual int GetSBMode() = 0;
    /// `DEPTMODE_BY_DEPARTMENT` when it declares by department.
    virtual int GetDeptMode() = 0;
    /// The code of the department in use.
    virtual QString GetDeptCode() = 0;
    /// The name of that department.
    virtual QString GetDeptName() = 0;
    /// True when a department is in use.
    virtual bool IsDeptEnabled() = 0;
};

/// A list of agents.
class IKjywrInfos : public Extends<IInterface>
{
public:
    /// The number of agents.
    virtual int GetCount() = 0;
    /// Empty when no agent has that code.
    virtual Ref<IKjywrInfo> FindByBM(const QString& code) = 0;
    /// Empty when no agent has that identifier.
    virtual Ref<IKjywrInfo> FindById(int id) = 0;
    /// Counts from 0.
    virtual Ref<IKjywrInfo> GetItem(int index) = 0;
};

/// The manager of the withholding agents.
class IKjywrInfoManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{B87C6B38-FDDC-4316-9C4F-FBF0D438FEB0}"};

    /// Every agent that the host knows, in the order in which they are listed.
    virtual Ref<IKjywrInfos> GetKjywrList() = 0;
};
