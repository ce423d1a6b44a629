#pragma once

#include "refhost/store/Database.h"
#include "refhost/store/Settings.h"
#include "refhost/store/TaxOffice.h"

#include <QDir>

#include <optional>

namespace refhost {

/// Why a declaration's data cannot be generated.
struct IncomeProblems {
    std::vector<TaxpayerRecord> withoutIncome;
    std::vector<std::pair<IncomeRow, QString>> wrongRows;

    bool Any() const { return !withoutIncome.empty() || !wrongRows.empty(); }
};

/// The agents' books and what can be done with them. Each operation is one transaction. It goes by what the store
/// holds now, not by what the caller has read, and throws a message for the user when it refuses.
/// In merge mode an operation on "SB0603" also covers the month's "SB0611" and "SB0636".
class Books
{
public:
    using Keys = std::vector<DeclarationKey>;
    using Records = std::vector<DeclarationRecord>;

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
    std::optional<DeclarationRecord> Find(const DeclarationKey& key);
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
    using Rule = bool (DeclarationRecord::*)() const;

    QVariant State(const QString& name);
    void SetState(const QString& name, const QVariant& value);
    Records Select(const QString& table, const QString& condition, const QVariantList& values);
    std::optional<DeclarationRecord> FindIn(const QString& table, const DeclarationKey& key);
    void SaveIn(const QString& table, const DeclarationRecord& declaration);
    void DeleteFrom(const QString& table, const DeclarationKey& key);
    Records Covered(const DeclarationKey& key, Rule rule, const QString& action);
    Records Change(const Keys& keys, Rule rule, const QString& action,
                   const std::function<void(DeclarationRecord&)>& change);
    Records Send(const Keys& keys, int sendMode);
    Submission SubmissionOf(const DeclarationRecord& declaration);
    QString SenderOf(int agentId);

    const Settings& m_settings;
    QDir m_dataFolder;
};

} // namespace refhost
