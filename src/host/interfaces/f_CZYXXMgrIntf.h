#pragma once

#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_ObjectIntf.h"

/// The record of the current agent's tax-handling staff member. The setters only prepare what `SaveBSRY` stores.
class ICZYManager : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{847FD422-DE46-450E-AED2-368BF7E2837E}"};

    /// The stored name; empty when there is no record.
    virtual QString GetBSRYXM() = 0;
    /// The name.
    virtual void SetXM(const QString& name) = 0;
    /// The mobile number.
    virtual void SetSJ(const QString& mobile) = 0;
    /// The landline number.
    virtual void SetGDDH(const QString& landline) = 0;
    /// The post.
    virtual void SetGW(const QString& post) = 0;
    /// The address.
    virtual void SetLXDZ(const QString& address) = 0;
    /// 1 marks the record as that of the tax-handling staff member.
    virtual void SetIsBSRY(int isStaff) = 0;
    /// The result of the last save.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// The posts to choose from, one per line.
    virtual QString GetGWList() = 0;
    /// -1 when the last save failed.
    virtual int GetSaveResult() = 0;
    /// Not 0 when a field is wrong; `wrongField` is then "SJ" or "XM".
    virtual int SaveBSRY(QString& wrongField) = 0;
};
