#pragma once

#include "host/interfaces/f_ObjectIntf.h"
#include "platform/DateTime.h"
#include "platform/Money.h"
#include "platform/Text.h"

inline constexpr char REPORT_SB0603[] = "SB0603"; ///< withholding
inline constexpr char REPORT_SB0611[] = "SB0611"; ///< wages in special industries
inline constexpr char REPORT_SB0636[] = "SB0636"; ///< transfer of restricted shares
inline constexpr char REPORT_SB0639[] = "SB0639"; ///< dividends of listed companies

inline constexpr int SBTYPE_NORMAL = 0;
inline constexpr int SBTYPE_CORRECTION = 1;
inline constexpr int SBTYPE_SUPPLEMENT = 3;

inline constexpr int SBSTATE_NOT_SENT = 3;
inline constexpr int SBSTATE_NO_FEEDBACK = 4;
inline constexpr int SBSTATE_DECLARED_UNPAID = 5;
inline constexpr int SBSTATE_PAID = 7;
inline constexpr int SBSTATE_NO_PAYMENT = 8;

inline constexpr int FKRESULT_SUCCESS = 3;
inline constexpr int FKRESULT_FAILED = 4;
/// The tax office was asked, but has not decided yet.
inline constexpr int FKRESULT_PENDING = 5;

inline constexpr int SENDMODE_MEDIA = 1;
inline constexpr int INVALIDSTATE_REVOKING = 2;

/// The last send time of a declaration that was never sent: 0100-01-01.
inline constexpr TDateTime NEVER_SENT = -657434;

/// The invalidation record of a declaration.
class IInvalidInfo : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{C528D634-681E-4165-9C9D-09EB6E497726}"};

    /// `INVALIDSTATE_REVOKING` while the tax office has not answered.
    virtual int GetState() = 0;
};

/// The part of a declaration that covers one income item.
class ISBCBItem : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{A05D07F6-A307-4F41-8E41-D531ABCD5567}"};

    /// The income item's code.
    virtual QString GetSDXM() = 0;
};

/// The sub-items of a declaration.
class ISBCBItems : public Extends<IItems>
{
public:
    static constexpr InterfaceId IID{"{62C11777-2E60-4151-B32F-220B49661D27}"};

    /// Appends the sub-item.
    virtual void Add(const Ref<ISBCBItem>& item) = 0;
    /// A new, empty sub-item that is not in the list yet.
    virtual Ref<ISBCBItem> NewItem() = 0;
    /// Not 0 when there are income data to generate from.
    virtual int GetDataCount() = 0;
};

/// One report of one agent for one income month. A setter changes only this object. In merge mode the module hands
/// copies back to the host's services, which must know them for the declarations they stand for.
class IDeclareInfo : public Extends<IBusinessObject>
{
public:
    static constexpr InterfaceId IID{"{FC769854-76BD-4AFD-B9B9-02DD6DE4E9D3}"};

    /// The state in words.
    virtual QString GetStateText() = 0;
    /// One of the `REPORT_` codes.
    virtual QString GetReportCode() = 0;
    /// The host's name of the report.
    virtual QString GetReportName() = 0;
    /// A date value of the host's, which a copy carries along.
    virtual double GetSBDate() = 0;
    /// The month of the tax period, six digits.
    virtual QString GetSKSSQ() = 0;
    /// `FKRESULT_SUCCESS`, `FKRESULT_FAILED`, or another value before the feedback.
    virtual int GetFKResult() = 0;
    /// Why the tax office refused it.
    virtual QString GetFKMessage() = 0;
    /// `SENDMODE_MEDIA` when it was sent as a media file.
    virtual int GetSendMode() = 0;
    /// One of the `SBTYPE_` values.
    virtual int GetSBType() = 0;
    /// `NEVER_SENT` before the first send.
    virtual TDateTime GetLastSendTime() = 0;
    /// The income month.
    virtual QString GetSDYF() = 0;
    /// The tax already paid.
    virtual Money GetYJSE() = 0;
    /// The actual tax payable.
    virtual Money GetSJYNSE() = 0;
    /// A further amount, which merging adds up.
    virtual Money GetExtraAmount() = 0;
    /// The income total.
    virtual Money GetSRE() = 0;
    /// The number of taxpayers. With 0 no screen lists the declaration.
    virtual int GetNSRS() = 0;
    /// The person-times.
    virtual int GetNSRRC() = 0;
    /// The declaration's own sub-item list, not a copy.
    virtual Ref<ISBCBItems> GetSBCBItems() = 0;
    /// What `SetBuildMessage` stored.
    virtual GbkText GetBuildMessage() = 0;
    virtual void SetSBDate(double value) = 0;
    virtual void SetLastSendTime(TDateTime time) = 0;
    virtual void SetYJSE(Money amount) = 0;
    virtual void SetSJYNSE(Money amount) = 0;
    virtual void SetExtraAmount(Money amount) = 0;
    virtual void SetSRE(Money amount) = 0;
    virtual void SetNSRS(int count) = 0;
    virtual void SetNSRRC(int count) = 0;
    /// Empty before a generation, "生成失败" after a failed one.
    virtual void SetBuildState(const QString& state) = 0;
    /// Empty before a generation, the details after a failed one.
    virtual void SetBuildMessage(const GbkText& message) = 0;
    /// One of the `SBSTATE_` values; with any other the feedback result decides the text.
    virtual int GetState() = 0;
    /// True while its data are still to be generated.
    virtual bool NeedBuild() = 0;
    /// False when it may not be sent in its state.
    virtual bool CanDeclare() = 0;
    /// False when no feedback may be fetched in its state.
    virtual bool CanFeedback() = 0;
    /// Empty when there is no invalidation record.
    virtual Ref<IInvalidInfo> GetInvalidInfo() = 0;
    /// The department under which it was declared.
    virtual QString GetDeptCode() = 0;
};

/// An ordered list of references to declarations.
class IDeclareInfos : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{30ADC36B-B6BC-434E-AE9E-FAE9E602C732}"};

    /// The number of declarations.
    virtual int GetCount() = 0;
    /// Counts from 0.
    virtual Ref<IDeclareInfo> GetItem(int index) = 0;
    /// Empties the list.
    virtual void Clear() = 0;
    /// Empty when the list holds none such.
    virtual Ref<IDeclareInfo> Find(const QString& month, const QString& reportCode) = 0;
    /// Makes an empty declaration but must not append it: the module does that. The reserved values are 1, 0, 0, 0.
    virtual Ref<IDeclareInfo> AddNew(const QString& reportCode, int type, int reserved1, int reserved2, int reserved3,
                                     int reserved4) = 0;
    /// Appends a reference, not a copy.
    virtual void Add(const Ref<IDeclareInfo>& declaration) = 0;
    /// Takes it out of the list.
    virtual void Remove(const Ref<IDeclareInfo>& declaration) = 0;
    /// Where that agent's declaration stands in a list of one month; below 0 for none.
    virtual int IndexOfKjywr(int kjywrId) = 0;
};
