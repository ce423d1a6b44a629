#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_UIIntf.h"

inline constexpr int CHANNEL_NETWORK = 0;
inline constexpr int CHANNEL_MEDIA = 1;

/// Generates a declaration's data from the income entered for its month, in two steps.
class IGenerateReportData : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{A6578545-ABA7-4737-9386-A16578ABFE43}"};

    /// The error of the last call.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// The first step: 0, or -1 on failure. Then `nsrList` may name the taxpayers without income (`INsrItem`) and
    /// `errorList` the wrong rows (`ITaxItem`).
    virtual int GenerateData(const Ref<IDeclareInfo>& declaration, Ref<IItems>& nsrList, Ref<IItems>& errorList,
                             const Ref<IProgressView>& progress) = 0;
    /// The second step: 0, or -1 on failure.
    virtual int CompleteData(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress) = 0;
};

/// Corrects and invalidates declarations. The module never passes an empty one.
class IAmendDeclare : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{9CC4E318-10DB-4BFB-92D9-596727D0DED0}"};

    /// The error of the last call.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// True when a correction may be started.
    virtual bool CanModify(const Ref<IDeclareInfo>& declaration) = 0;
    /// True when the correction, or else the month's data, may be revoked.
    virtual bool CanRevoke(const Ref<IDeclareInfo>& declaration) = 0;
    /// 0 when the correction was started.
    virtual int DoModify(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress) = 0;
    /// 0 when the correction was revoked.
    virtual int RevokeAmend(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress) = 0;
    /// True when an invalidation may be asked for.
    virtual bool CanInvalid(const Ref<IDeclareInfo>& declaration) = 0;
    /// True when the request went to the tax office.
    virtual bool DoInvalid(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress) = 0;
    /// True until that request's feedback is fetched.
    virtual bool IsInvaliding(const Ref<IDeclareInfo>& declaration) = 0;
};

/// How one send or fetch is to be done.
class IDeclareFeedbackOption : public Extends<IInterface>
{
public:
    /// The `CHANNEL_` of a send.
    virtual void SetSBMode(int channel) = 0;
    /// The `CHANNEL_` of a fetch.
    virtual void SetFKMode(int channel) = 0;
    /// The media feedback file.
    virtual void SetFKFile(const QString& fileName) = 0;
};

/// Talks to the tax office. Each operation gives 0 on success and shows the progress window itself.
class IDeclareFeedback : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{CFDD4E07-0EEC-45A9-A1FC-8D08109AB53E}"};

    /// The result of the last operation, also of a successful one. The module may change its text or its file.
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    /// Fresh options for one operation.
    virtual Ref<IDeclareFeedbackOption> NewOption() = 0;
    /// Sends the declarations. The list may be out of date, so the host must refuse what was sent since.
    virtual int Declare(const Ref<IDeclareFeedbackOption>& option, const Ref<IDeclareInfos>& list,
                        const Ref<IProgressView>& progress) = 0;
    /// Fetches their feedback. For a media file the list is empty, and the file names the declarations.
    virtual int GetFeedback(const Ref<IDeclareFeedbackOption>& option, const Ref<IDeclareInfos>& list,
                            const Ref<IProgressView>& progress) = 0;
    /// Takes back a media declaration that has no feedback yet.
    virtual int RevokeDeclare(const Ref<IDeclareInfos>& list, const Ref<IInterface>& reserved) = 0;
};

/// Hands out the three declaration services. Each must be the same object every time, since the module asks anew
/// for the error of a call.
class IDeclareFeedbackManager : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{99F0D130-E561-4C1E-914F-3E796CAB6E79}"};

    virtual Ref<IGenerateReportData> GetGenerateReportData() = 0;
    virtual Ref<IAmendDeclare> GetAmendDeclare() = 0;
    virtual Ref<IDeclareFeedback> GetDeclareFeedback() = 0;
};
