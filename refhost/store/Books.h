#pragma once

#include "refhost/store/Database.h"
#include "refhost/store/Settings.h"
#include "refhost/store/TaxOffice.h"

#include <QDir>
#include <QSet>

#include <optional>

namespace refhost {

/// Why a declaration's data cannot be generated.
struct IncomeProblems {
    std::vector<TaxpayerRecord> withoutIncome;
    std::vector<std::pair<IncomeRow, QString>> wrongRows;

    bool Any() const { return !withoutIncome.empty() || !wrongRows.empty(); }
};

/// The totals of an agent's wages in one month.
struct WageTotals {
    QString month;
    int people = 0;
    Money income;
    Money payable;
};

/// The agents' books and what can be done with them. Each operation is one transaction. It goes by what the store
/// holds now, not by what the caller has read, and throws a message for the user when it refuses.
/// In merge mode an operation on "SB0603" also covers the month's "SB0611" and "SB0636".
class Books
{
public:
    using Keys = std::vector<DeclarationKey>;
    using Records = std::vector<DeclarationRecord>;
    using Rule = bool (DeclarationRecord::*)() const;

    Books(Database& store, const Settings& settings, const QDir& dataFolder);

    Database& database;

    // Where the user stands
    int CurrentAgentId() { return State("agent").toInt(); }
    void SetCurrentAgentId(int id) { SetState("agent", id); }
    QString IncomeMonth() { return State("income month").toString(); }
    void SetIncomeMonth(const QString& month) { SetState("income month", month); }
    /// The month that is due to be declared.
    QString WorkingMonth() { return State("working month").toString(); }
    void SetWorkingMonth(const QString& month) { SetState("working month", month); }

    // Reading
    std::vector<AgentRecord> Agents();
    AgentRecord FindAgent(int id);
    std::vector<TaxpayerRecord> Taxpayers(int agentId);
    /// Empty when the agent has recorded nobody who handles its tax.
    QString TaxStaffName(int agentId);
    /// By month and report.
    Records DeclarationsOfAgent(int agentId);
    /// The withholding report of each agent that has one.
    Records DeclarationsOfMonth(const QString& month);
    /// The agents of whom a declaration may have changed since the last call; for the one who keeps a list of them.
    QSet<int> TakeChangedAgents() { return std::exchange(m_changedAgents, {}); }
    std::optional<DeclarationRecord> Find(const DeclarationKey& key);
    /// What an operation on the declaration would cover. Throws, naming the action, unless it obeys the rule.
    Records Covered(const DeclarationKey& key, Rule rule, const QString& action);
    std::vector<IncomeRow> Rows(int agentId, const QString& reportCode, const QString& from, const QString& to);
    std::vector<IncomeRow> Rows(const DeclarationKey& key)
    {
        return Rows(key.agentId, key.reportCode, key.month, key.month);
    }
    /// The tax of that month that has been paid through the fiscal unified payroll.
    Money FiscalPayrollTax(int agentId, const QString& month);

    // Entering and generating
    void AddAgent(const AgentRecord& agent);
    void SaveStaff(int agentId, const StaffRecord& staff);
    /// Adds the taxpayer unless the agent has one with that document; gives the id.
    int AddTaxpayer(int agentId, const TaxpayerRecord& taxpayer);
    /// The rows replace those of the same income items, and leave the declaration to be generated.
    void EnterIncome(const DeclarationKey& key, const std::vector<IncomeRow>& rows);
    void EnterFiscalPayrollTax(int agentId, const QString& month, Money paid);
    IncomeProblems CheckIncome(const DeclarationKey& key);
    /// Totals the rows, after which the declaration can be sent.
    void Generate(const DeclarationKey& key);
    /// Enters the rows and generates, or does neither.
    void EnterAndGenerate(const DeclarationKey& key, const std::vector<IncomeRow>& rows);
    /// The latest earlier wages; none when the month has wages of its own, or its data can no longer be changed.
    std::optional<WageTotals> WagesToCopy(const DeclarationKey& key);
    /// Enters those wages and generates. Gives the month they came from.
    QString CopyWages(const DeclarationKey& key);
    /// The personnel check: throws unless everybody has a document number.
    void CheckTaxpayers(int agentId);
    /// Writes the record as it is, under no rule.
    void Save(const DeclarationRecord& declaration);

    // Filing. These give the declarations as they stand afterwards.
    Records SendByNetwork(const Keys& keys);
    Records FetchFeedback(const Keys& keys);
    struct MediaSend {
        Records declarations;
        QString declarationFile;
        QString feedbackFile;
    };
    /// The declarations must be of one agent. The simulated tax office answers at once, into `FeedbackFolder`.
    MediaSend SendByMedia(const Keys& keys);
    Records ReadFeedbackFile(int agentId, const QString& path);
    QString FeedbackFolder() const { return m_dataFolder.filePath("media/feedback"); }
    void RevokeMedia(const Keys& keys);

    // Correcting
    void StartCorrection(const DeclarationKey& key);
    /// Brings back the declaration as it was.
    void RevokeCorrection(const DeclarationKey& key);
    void RequestInvalidation(const DeclarationKey& key);
    /// Deletes a declaration that was never accepted, with its rows.
    void RevokeData(const DeclarationKey& key);

private:
    QVariant State(const QString& name);
    void SetState(const QString& name, const QVariant& value);
    Records Select(const QString& table, const QString& condition, const QVariantList& values);
    std::optional<DeclarationRecord> FindIn(const QString& table, const DeclarationKey& key);
    void SaveIn(const QString& table, const DeclarationRecord& declaration);
    void DeleteFrom(const QString& table, const DeclarationKey& key);
    Records Change(const Keys& keys, Rule rule, const QString& action,
                   const std::function<void(DeclarationRecord&)>& change);
    Records Send(const Keys& keys, int sendMode);
    Submission SubmissionOf(const DeclarationRecord& declaration);
    QString SenderOf(int agentId);
    /// Of the media files of a send, without the folder and the extension.
    QString MediaFileName(const DeclarationKey& key, int serial);

    const Settings& m_settings;
    QDir m_dataFolder;
    QSet<int> m_changedAgents;
};

} // namespace refhost
