/*
 * Declares the services through which the module lists, generates, files, corrects and revokes
 * declarations. They keep no declarations of their own and work on the Books or the Host that they
 * are given by reference, which must outlive them. A report is first checked and then generated by
 * ReportGenerator, sent by FilingService with options from NewOption, and its answers are fetched
 * by the same service. Services that need more than the books, such as a dialog, a result file or
 * a change of month, take the whole Host.
 */
#pragma once

#include "host/interfaces/f_DeclareFeedbackIntf.h"
#include "host/interfaces/f_MediaIntf.h"
#include "host/interfaces/f_SBInfoIntf.h"
#include "host/interfaces/f_TavikMgrIntf.h"
#include "refhost/objects/Declaration.h"
#include "refhost/objects/ErrorInfo.h"
#include "refhost/services/Host.h"

namespace refhost {

// Shows the declarations of the current agent. Each list is built anew on request, so one handed
// out earlier does not gain or lose entries when the books change.
class DeclarationContext : public TInterfacedObject<ISBInfo>
{
public:
    explicit DeclarationContext(Books& books) : m_books(books) {}

    QString GetSDYF() override { return m_books.IncomeMonth(); }
    QString GetCurSDYF() override { return m_books.WorkingMonth(); }
    Ref<IDeclareInfos> GetSBList() override { return Make<DeclarationList>(CurrentDeclarations()); }
    Ref<IDeclareInfos> GetBuildList() override;
    // An empty list for the caller to fill.
    Ref<IDeclareInfos> NewSBList() override { return Make<DeclarationList>(); }
    QString GetSDYFListText(const QString& format, bool newestFirst) override;
    /// Every list is read when it is asked for.
    void Refresh() override {}
    Ref<IDeclareInfos> GetSBListOfSDYF(const QString& month, int kjywrId) override;

private:
    // The agent is looked up on each call, so a switch of agent shows in the next list without a
    // refresh.
    Books::Records CurrentDeclarations() { return m_books.DeclarationsOfAgent(m_books.CurrentAgentId()); }

    Books& m_books;
};

// Works in two steps: GenerateData looks for missing or wrong income, and CompleteData then
// generates the report.
class ReportGenerator : public ReportingService<TInterfacedObject<IGenerateReportData>>
{
public:
    explicit ReportGenerator(Books& books) : m_books(books) {}

    int GenerateData(const Ref<IDeclareInfo>& declaration, Ref<IItems>& nsrList, Ref<IItems>& errorList,
                     const Ref<IProgressView>& progress) override;
    int CompleteData(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress) override;

private:
    Books& m_books;
};

// Choices for one filing or one fetching of feedback, read back by FilingService.
class FilingOptions : public TInterfacedObject<IDeclareFeedbackOption>
{
public:
    // Both modes share one field, so the last call wins: SetSBMode(a) followed by SetFKMode(b)
    // leaves b for sending as well.
    void SetSBMode(int value) override { channel = value; }
    void SetFKMode(int value) override { channel = value; }
    void SetFKFile(const QString& fileName) override { feedbackFile = fileName; }

    // Without a call to either setter, filing goes over the network.
    int channel = CHANNEL_NETWORK;
    // Read only when feedback is fetched on a channel other than the network.
    QString feedbackFile;
};

/// Sends to the simulated tax office and fetches its answers.
class FilingService : public ReportingService<TInterfacedObject<IDeclareFeedback>>
{
public:
    explicit FilingService(Host& host) : m_host(host) {}

    Ref<IDeclareFeedbackOption> NewOption() override { return Make<FilingOptions>(); }
    int Declare(const Ref<IDeclareFeedbackOption>& option, const Ref<IDeclareInfos>& list,
                const Ref<IProgressView>& progress) override;
    int GetFeedback(const Ref<IDeclareFeedbackOption>& option, const Ref<IDeclareInfos>& list,
                    const Ref<IProgressView>& progress) override;
    int RevokeDeclare(const Ref<IDeclareInfos>& list, const Ref<IInterface>&) override;

private:
    int RunWithProgress(const Ref<IProgressView>& progress, const QString& text,
                        const std::function<QStringList()>& operation);

    // Needed besides the books for writing the result file.
    Host& m_host;
};

// Needs the host for its dialog and for the folder in which that dialog starts.
class MediaService : public TInterfacedObject<IMediaService>
{
public:
    explicit MediaService(Host& host) : m_host(host) {}

    int SelectFeedbackFile(QString& fileName, QString& message) override;

private:
    Host& m_host;
};

// The questions only look at the record behind the declaration; the actions pass its key to the
// books, which make the change.
class AmendService : public ReportingService<TInterfacedObject<IAmendDeclare>>
{
public:
    explicit AmendService(Books& books) : m_books(books) {}

    bool CanModify(const Ref<IDeclareInfo>& declaration) override { return RecordOf(declaration).CanCorrect(); }
    bool CanRevoke(const Ref<IDeclareInfo>& declaration) override { return RecordOf(declaration).IsUnsent(); }
    int DoModify(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>&) override;
    int RevokeAmend(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>&) override;
    bool CanInvalid(const Ref<IDeclareInfo>& declaration) override { return RecordOf(declaration).CanInvalidate(); }
    bool DoInvalid(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>&) override;
    bool IsInvaliding(const Ref<IDeclareInfo>& declaration) override { return RecordOf(declaration).invalidating; }

private:
    Books& m_books;
};

// Takes the host because a change of month must also reach the host's ContextChanged.
class WithholdingManager : public ReportingService<TInterfacedObject<ITavikManager>>
{
public:
    explicit WithholdingManager(Host& host) : m_host(host) {}

    int ChangeSDYF(const QString& month, const QString&, int, const Ref<IProgressView>&) override;
    int RevokeSBData(const Ref<IDeclareInfo>& declaration, const Ref<IInterface>&, const Ref<IProgressView>&) override;

private:
    Host& m_host;
};

} // namespace refhost
