/*
 * Keeps agents, taxpayers, income rows and declarations in an SQL database, and takes a month's
 * income from entry to a declaration with totals. EnterIncome stores the rows and marks the
 * declaration as needing a build; Generate checks the rows, totals them and clears the mark.
 * CopyWages feeds an earlier month's wages through the same path. Rows are read and written by
 * column position, so the table layouts, the value lists and the reading order must change
 * together. Save and DeleteFrom also note the agent in a set that TakeChangedAgents empties.
 */
#include "refhost/store/Books.h"

#include <QSet>

namespace refhost {

namespace {

// The placeholders stand in the order in which ValuesOf lists the key; both must change together.
constexpr char ByKey[] = "kjywrid = ? AND sdyf = ? AND report = ?";
constexpr char TaxpayerColumns[] = "document_type, document_number, name, other_name, staff_number";

QVariantList ValuesOf(const DeclarationKey& key)
{
    return {key.agentId, key.month, key.reportCode};
}

QVariant ValueOf(Money amount)
{
    return qint64(amount.Scaled());
}

// For a count of 3 this gives "(?, ?, ?)".
QString Placeholders(qsizetype count)
{
    return '(' + QStringList(count, "?").join(", ") + ')';
}

/// Reads a row's fields from left to right.
class Fields
{
public:
    explicit Fields(const QSqlQuery& row) : m_row(row) {}

    // Each read moves on by one column, so a field that is not wanted must still be read to reach
    // the next.
    QVariant Next() { return m_row.value(m_next++); }
    int Int() { return Next().toInt(); }
    bool Flag() { return Next().toBool(); }
    QString Text() { return Next().toString(); }
    Money Scaled() { return Money::FromScaled(Next().toLongLong()); }
    // Braces make C++ evaluate the reads from left to right; as arguments in parentheses they
    // could run in any order and mix up the columns.
    AgentRecord Agent() { return {Int(), Text(), Text(), Flag(), Int(), Text(), Text()}; }
    TaxpayerRecord Taxpayer() { return {Text(), Text(), Text(), Text(), Text()}; }

private:
    const QSqlQuery& m_row;
    int m_next = 0;
};

// Identifies a person by document within an agent, as AddTaxpayer does; two people with the same
// name stay apart.
QString DocumentOf(const TaxpayerRecord& taxpayer)
{
    return taxpayer.documentType + ' ' + taxpayer.documentNumber;
}

} // namespace

Books::Books(Database& store, const Settings& settings, const QDir& dataFolder)
    : database(store), m_settings(settings), m_dataFolder(dataFolder)
{
}

QVariant Books::State(const QString& name)
{
    // A name that was never set converts to 0 or to an empty string in the getters that use this.
    return database.Value("SELECT value FROM host_state WHERE name = ?", {name});
}

void Books::SetState(const QString& name, const QVariant& value)
{
    database.Run("REPLACE INTO host_state VALUES (?, ?)", {name, value});
}

std::vector<AgentRecord> Books::Agents()
{
    std::vector<AgentRecord> agents;
    database.Each("SELECT * FROM agents ORDER BY id", {},
                  [&](const QSqlQuery& row) { agents.push_back(Fields(row).Agent()); });
    return agents;
}

AgentRecord Books::FindAgent(int id)
{
    std::optional<AgentRecord> agent;
    database.Each("SELECT * FROM agents WHERE id = ?", {id},
                  [&](const QSqlQuery& row) { agent = Fields(row).Agent(); });
    if (!agent)
        throw Exception(Format("没有编号为%d的企业。", id));
    return *agent;
}

void Books::AddAgent(const AgentRecord& agent)
{
    database.Run(
        "INSERT INTO agents VALUES (?, ?, ?, ?, ?, ?, ?)",
        {agent.id, agent.code, agent.name, agent.specialIndustry, agent.channel, agent.deptCode, agent.deptName});
}

QString Books::TaxStaffName(int agentId)
{
    return database.Value("SELECT name FROM staff WHERE kjywrid = ? AND handles_tax", {agentId}).toString();
}

void Books::SaveStaff(int agentId, const StaffRecord& staff)
{
    database.Run("REPLACE INTO staff VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {agentId, staff.name, staff.mobile, staff.landline, staff.post, staff.address, staff.handlesTax});
}

std::vector<TaxpayerRecord> Books::Taxpayers(int agentId)
{
    std::vector<TaxpayerRecord> taxpayers;
    database.Each(QString("SELECT ") + TaxpayerColumns + " FROM taxpayers WHERE kjywrid = ? ORDER BY id", {agentId},
                  [&](const QSqlQuery& row) { taxpayers.push_back(Fields(row).Taxpayer()); });
    return taxpayers;
}

int Books::AddTaxpayer(int agentId, const TaxpayerRecord& taxpayer)
{
    // A known taxpayer is returned as stored: a different name or staff number in the argument
    // does not update it.
    const QVariant known =
        database.Value("SELECT id FROM taxpayers WHERE kjywrid = ? AND document_type = ? AND document_number = ?",
                       {agentId, taxpayer.documentType, taxpayer.documentNumber});
    if (known.isValid())
        return known.toInt();
    // The NULL lets SQLite assign the id, which is read back below on the same connection before
    // any other insert.
    database.Run("INSERT INTO taxpayers VALUES (NULL, ?, ?, ?, ?, ?, ?)",
                 {agentId, taxpayer.documentType, taxpayer.documentNumber, taxpayer.name, taxpayer.otherName,
                  taxpayer.staffNumber});
    return database.Value("SELECT last_insert_rowid()").toInt();
}

Books::Records Books::Select(const QString& table, const QString& condition, const QVariantList& values)
{
    // The subquery adds the distinct income items of the declaration's rows as one more column
    // after those of the table, so they are read last. Table and condition become part of the SQL
    // text; only the values are bound.
    const QString sql = "SELECT *, (SELECT group_concat(DISTINCT sdxm) FROM kjsdsbgb r WHERE r.kjywrid = d.kjywrid "
                        "AND r.sdyf = d.sdyf AND r.report = d.report) FROM " +
                        table + " d WHERE " + condition + " ORDER BY kjywrid, sdyf, report";
    Records records;
    database.Each(sql, values, [&](const QSqlQuery& row) {
        Fields fields(row);
        // Initializers in braces run in the order written, which here is the column order. A new
        // column needs its place both here and in SaveIn. Without income rows the item list is
        // NULL, and SkipEmptyParts makes that an empty list instead of one blank item.
        records.push_back({.key = {fields.Int(), fields.Text(), fields.Text()},
                           .type = fields.Int(),
                           .state = fields.Int(),
                           .feedbackResult = fields.Int(),
                           .feedbackMessage = fields.Text(),
                           .sendMode = fields.Int(),
                           .lastSendTime = fields.Next().toDouble(),
                           .serial = fields.Int(),
                           .needsBuild = fields.Flag(),
                           .invalidating = fields.Flag(),
                           .deptCode = fields.Text(),
                           .income = fields.Scaled(),
                           .payable = fields.Scaled(),
                           .paid = fields.Scaled(),
                           .taxpayers = fields.Int(),
                           .personTimes = fields.Int(),
                           .incomeItems = fields.Text().split(',', Qt::SkipEmptyParts)});
    });
    return records;
}

void Books::SaveIn(const QString& table, const DeclarationRecord& record)
{
    // Three key values and fifteen others, in the order in which Select reads them. The income
    // items are left out because Select derives them from the rows.
    const QVariantList values =
        ValuesOf(record.key) +
        QVariantList{record.type,          record.state,        record.feedbackResult,  record.feedbackMessage,
                     record.sendMode,      record.lastSendTime, record.serial,          record.needsBuild,
                     record.invalidating,  record.deptCode,     ValueOf(record.income), ValueOf(record.payable),
                     ValueOf(record.paid), record.taxpayers,    record.personTimes};
    database.Run("REPLACE INTO " + table + " VALUES " + Placeholders(values.size()), values);
}

void Books::Save(const DeclarationRecord& declaration)
{
    SaveIn("declarations", declaration);
    // The mark stays even when an enclosing transaction fails later, so it says only that a change
    // is possible.
    m_changedAgents += declaration.key.agentId;
}

void Books::DeleteFrom(const QString& table, const DeclarationKey& key)
{
    database.Run("DELETE FROM " + table + " WHERE " + ByKey, ValuesOf(key));
    m_changedAgents += key.agentId;
}

Books::Records Books::DeclarationsOfAgent(int agentId)
{
    return Select("declarations", "kjywrid = ?", {agentId});
}

Books::Records Books::DeclarationsOfMonth(const QString& month)
{
    return Select("declarations", "sdyf = ? AND report = ?", {month, REPORT_SB0603});
}

std::optional<DeclarationRecord> Books::FindIn(const QString& table, const DeclarationKey& key)
{
    const Records found = Select(table, ByKey, ValuesOf(key));
    return found.empty() ? std::nullopt : std::optional(found.front());
}

std::optional<DeclarationRecord> Books::Find(const DeclarationKey& key)
{
    return FindIn("declarations", key);
}

std::vector<IncomeRow> Books::Rows(int agentId, const QString& reportCode, const QString& from, const QString& to)
{
    // The month range is compared as text and includes both ends, so months need a form whose text
    // order is their time order. The columns must follow the reads below, and the values are bound
    // in placeholder order, with the report last.
    static const QString sql =
        Format("SELECT %s, sdyf, sdxm, %s, bz FROM kjsdsbgb r JOIN taxpayers t ON t.id = r.nsrid "
               "WHERE r.kjywrid = ? AND sdyf BETWEEN ? AND ? AND report = ? ORDER BY sdyf, sdxm, r.id",
               TaxpayerColumns, QStringList(std::begin(AmountNames), std::end(AmountNames)).join(", "));
    std::vector<IncomeRow> rows;
    database.Each(sql, {agentId, from, to, reportCode}, [&](const QSqlQuery& result) {
        Fields fields(result);
        IncomeRow& row = rows.emplace_back(IncomeRow{fields.Taxpayer(), fields.Text(), fields.Text()});
        // SRE is stored as a floating-point amount and the other amounts as scaled integers;
        // EnterIncome writes them with the same distinction.
        for (int amount = 0; amount < AmountCount; ++amount)
            row.amounts[amount] = amount == SRE ? Money::FromDouble(fields.Next().toDouble()) : fields.Scaled();
        row.remark = fields.Text();
    });
    return rows;
}

void Books::EnterIncome(const DeclarationKey& key, const std::vector<IncomeRow>& rows)
{
    // The seven other columns are the id, the three parts of the key, the taxpayer's id, the
    // income item and the remark.
    static const QString insert = "INSERT INTO kjsdsbgb VALUES " + Placeholders(AmountCount + 7);
    database.Transaction([&] {
        // Looked up inside the transaction, so the decision rests on the stored state and a
        // refusal comes before anything is written.
        if (const auto existing = Find(key); existing && !existing->CanChangeData())
            throw Exception(existing->Title() + "已经申报，不能再修改收入数据。");
        // Writes a fresh record over an existing one: fields not named here, such as the totals,
        // go back to their defaults until Generate fills them.
        Save({.key = key, .needsBuild = true, .deptCode = FindAgent(key.agentId).deptCode});

        QSet<QString> replacedItems;
        for (const IncomeRow& row : rows) {
            // Only the first row of an item clears what is stored for it. With rows of items A, A
            // and B, A is cleared once and gets two rows, then B is cleared and gets one. Clearing
            // at every row would lose the first A. Items that do not occur in the rows keep their
            // data, and an empty list clears nothing.
            if (!replacedItems.contains(row.incomeItem)) {
                replacedItems += row.incomeItem;
                database.Run(QString("DELETE FROM kjsdsbgb WHERE sdxm = ? AND ") + ByKey,
                             QVariantList{row.incomeItem} + ValuesOf(key));
            }
            QVariantList values{QVariant()};
            // The key's month and report are written, not the month in the row, which is what lets
            // CopyWages pass on rows read from another month.
            values << ValuesOf(key) << AddTaxpayer(key.agentId, row.taxpayer) << row.incomeItem;
            for (int amount = 0; amount < AmountCount; ++amount)
                values << (amount == SRE ? row.amounts[SRE].ToDouble() : ValueOf(row.amounts[amount]));
            database.Run(insert, values << row.remark);
        }
    });
}

Money Books::FiscalPayrollTax(int agentId, const QString& month)
{
    // A month without an entry gives zero.
    return Money::FromScaled(
        database.Value("SELECT paid FROM fiscal_payroll WHERE kjywrid = ? AND sdyf = ?", {agentId, month})
            .toLongLong());
}

void Books::EnterFiscalPayrollTax(int agentId, const QString& month, Money paid)
{
    database.Run("REPLACE INTO fiscal_payroll VALUES (?, ?, ?)", {agentId, month, ValueOf(paid)});
}

IncomeProblems Books::CheckIncome(const DeclarationKey& key)
{
    IncomeProblems problems;
    QSet<QString> withWages;
    for (const IncomeRow& row : Rows(key)) {
        if (row.incomeItem == WagesItem)
            withWages += DocumentOf(row.taxpayer);
        // Zero is allowed; a row with both amounts negative is still listed once.
        if (row.amounts[SRE] < Money() || row.amounts[SJYNSE] < Money())
            problems.wrongRows.emplace_back(row, "收入额和税额不能小于0。");
    }
    // Without a single wage row nobody is reported as missing, so a declaration of other income
    // items alone can be generated. Once one person has wages, each taxpayer with a staff number
    // must have them too.
    if (withWages.isEmpty())
        return problems;
    for (const TaxpayerRecord& taxpayer : Taxpayers(key.agentId)) {
        if (!taxpayer.staffNumber.isEmpty() && !withWages.contains(DocumentOf(taxpayer)))
            problems.withoutIncome.push_back(taxpayer);
    }
    return problems;
}

void Books::Generate(const DeclarationKey& key)
{
    database.Transaction([&] {
        std::optional<DeclarationRecord> declaration = Find(key);
        if (!declaration || !declaration->IsUnsent())
            throw Exception("没有待生成的申报数据。");
        // Checked again here whatever the caller has checked, since the rows may have changed in
        // between.
        if (CheckIncome(key).Any())
            throw Exception("收入数据不完整或有错误，不能生成申报数据。");

        const std::vector<IncomeRow> rows = Rows(key);
        QSet<QString> people;
        // Starts from zero because the record read above may hold the totals of an earlier build.
        declaration->income = declaration->payable = {};
        for (const IncomeRow& row : rows) {
            people += DocumentOf(row.taxpayer);
            declaration->income += row.amounts[SRE];
            declaration->payable += row.amounts[SJYNSE];
        }
        // People are counted by document and person-times by row: one person with wages and a
        // bonus in two rows counts as 1 and 2.
        declaration->taxpayers = int(people.size());
        declaration->personTimes = int(rows.size());
        declaration->needsBuild = false;
        Save(*declaration);
    });
}

void Books::EnterAndGenerate(const DeclarationKey& key, const std::vector<IncomeRow>& rows)
{
    // EnterIncome and Generate open transactions of their own inside this one, so Transaction has
    // to allow nesting. An exception from Generate must reach the outer one for the entered rows
    // to be undone as well.
    database.Transaction([&] {
        CheckTaxpayers(key.agentId);
        EnterIncome(key, rows);
        Generate(key);
    });
}

std::optional<WageTotals> Books::WagesToCopy(const DeclarationKey& key)
{
    // SRE is rounded to whole ten-thousandths before summing, so 5000.25 counts as 50002500 and
    // the sum is exact; SJYNSE is already stored scaled. The newest month up to and including the
    // key's own comes first, and LIMIT keeps that one.
    static const QString latest = "SELECT sdyf, count(DISTINCT nsrid), sum(CAST(round(sre * 10000) AS INTEGER)), "
                                  "sum(sjynse) FROM kjsdsbgb WHERE kjywrid = ? AND sdyf <= ? AND report = ? "
                                  "AND sdxm = ? GROUP BY sdyf ORDER BY sdyf DESC LIMIT 1";
    std::optional<WageTotals> wages;
    database.Each(latest, ValuesOf(key) << WagesItem, [&](const QSqlQuery& row) {
        Fields fields(row);
        wages = {fields.Text(), fields.Int(), fields.Scaled(), fields.Scaled()};
    });
    // The key's own month turns up as the newest when it already has wages, and then there is
    // nothing to copy.
    if (!wages || wages->month == key.month)
        return std::nullopt;
    const std::optional<DeclarationRecord> existing = Find(key);
    return !existing || existing->CanChangeData() ? wages : std::nullopt;
}

QString Books::CopyWages(const DeclarationKey& key)
{
    QString source;
    database.Transaction([&] {
        // Asked again inside the transaction, because what the user was shown earlier may no
        // longer hold.
        const std::optional<WageTotals> wages = WagesToCopy(key);
        if (!wages)
            throw Exception("本月已有工资薪金数据或已经申报，或者没有可复制的历史数据。");
        source = wages->month;
        std::vector<IncomeRow> rows = Rows({key.agentId, source, key.reportCode});
        // EnterIncome replaces each item it is given, so any other item left in the list would
        // overwrite this month's rows of that item.
        std::erase_if(rows, [](const IncomeRow& row) { return row.incomeItem != WagesItem; });
        EnterAndGenerate(key, rows);
    });
    return source;
}

void Books::CheckTaxpayers(int agentId)
{
    // The names are gathered first, so that one message lists everybody concerned and not just the
    // first person found.
    QStringList names;
    for (const TaxpayerRecord& taxpayer : Taxpayers(agentId)) {
        if (taxpayer.documentNumber.isEmpty())
            names += taxpayer.name;
    }
    if (!names.isEmpty())
        throw Exception("以下人员没有证照号码，不能申报：" + names.join("、"));
}

} // namespace refhost
