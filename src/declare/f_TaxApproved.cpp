/*
 * Compares what the current agent has declared for the current month with the approvals stored in
 * the database. CheckApprovedItems loads the approvals that cover the month and tests them in
 * query order until one fails: type 3010 by counting persons, the others by a tax sum. The check
 * that finds a failure shows the message itself through Refuse and passes false upwards. Empty
 * optionals keep a failed query apart from an amount of 0.
 */
#include "declare/f_TaxApproved.h"

#include "host/f_BusinessIntf.h"
#include "host/f_DebugIntf.h"

#include <optional>
#include <vector>

namespace {

constexpr char QueryFailed[] = "执行数据库操作出错。";
constexpr char PersonCountType[] = "3010";

/// One approval, as far as the check reads it.
struct THdxx {
    QString HDZSLX;     ///< its type
    QString YSSDXM;     ///< the income item
    Money YYNSE;        ///< the tax fixed for the month
    Money DGYNSE;       ///< the tax fixed for each person
    Money YGRSRE_SKHD;  ///< an income level
    qint64 HDRS_SKHD{}; ///< the persons that must reach it, those of the item's higher levels included
};

/// A statement's result, closed at the end of the scope.
class Query
{
public:
    explicit Query(const QString& sql) : m_query(GetDBService()->CreateQuery(nullptr))
    {
        try {
            m_open = m_query->Open(sql);
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the statement
            // has to be closed here.
            Close();
            throw;
        }
    }
    ~Query() { Close(); }
    // A copy would close the same statement a second time.
    Q_DISABLE_COPY_MOVE(Query)

    bool Failed() const { return !m_open; }
    IDBQuery* operator->() const { return m_query.Get(); }
    Ref<IDBField> Field(const QString& name) const { return m_query->GetFields()->FieldByName(name); }
    Money Amount(const QString& name) const { return Money::FromDouble(Field(name)->AsFloat() / Money::Scale); }

    /// The amount in the first row: 0 when there is no row, nothing when the statement failed.
    std::optional<Money> FirstAmount(const QString& name) const
    {
        if (Failed())
            return std::nullopt;
        return m_query->GetRecordCount() == 0 ? Money() : Amount(name);
    }

private:
    void Close()
    {
        // Runs from the destructor too, where an escaping exception would end the program; hence
        // the Logged wrapper.
        Logged("CheckGSTaxApproved", [this] { m_query->Close(); });
    }

    Ref<IDBQuery> m_query;
    bool m_open = false;
};

QString Escaped(QString value)
{
    // Doubles each single quote so that it stays inside an SQL literal: a'b becomes a''b.
    return value.replace('\'', "''");
}

QString Quoted(const QString& value)
{
    return '\'' + Escaped(value) + '\'';
}

// An approval of wages covers both wage items.
QString IncomeItemSet(const QString& item)
{
    // The result is ready for use inside "in (...)" and must not be quoted again: 0101 gives
    // '0101','0102', while 0103 gives '0103'.
    return item == "0101" ? "'0101','0102'" : Quoted(item);
}

QString AgentLabel()
{
    const Ref<IKjywrInfo> agent = GetCurKjywrInfo();
    return agent->GetKjywrMC() + '[' + agent->GetKjywrBM() + ']';
}

// The result is false each time, so that a check can show its message and fail in one return
// statement.
bool Refuse(const QString& message)
{
    GetUIService()->ShowMessage(message);
    return false;
}

/// The valid approvals that cover the month; nothing when they cannot be read.
std::optional<std::vector<THdxx>> LoadApprovedInfo(const QString& month, const QString& agentCode)
{
    // The running person count below depends on this order: rows of one income item stand
    // together, with the highest income level first.
    const Query query(
        Format("SELECT * FROM HDZS_HDXX WHERE KJYWRBM=%s AND YXBZ='1' order by HDZSLX, YSSDXM, YGRSRE_SKHD desc",
               Quoted(agentCode)));
    if (query.Failed()) {
        Refuse("执行数据库出错。");
        return std::nullopt;
    }

    std::vector<THdxx> approvals;
    if (query->GetRecordCount() == 0)
        return approvals;
    // Only the first six digits of a date count, so whole months are compared: dates beginning
    // with 202403 and 202406 cover 202403 to 202406, both included.
    const auto monthOf = [&](const char* field) { return StrToInt(query.Field(field)->AsString().left(6)); };
    qint64 persons = 0;
    for (query->First(); !query->Eof(); query->Next()) {
        if (monthOf("ST_DATE") > StrToInt(month) || StrToInt(month) > monthOf("END_DATE"))
            continue;
        THdxx row{query.Field("HDZSLX")->AsString(), query.Field("YSSDXM")->AsString(), query.Amount("YYNSE"),
                  query.Amount("DGYNSE"), query.Amount("YGRSRE_SKHD")};
        if (row.HDZSLX == PersonCountType) {
            // A new income item starts its count again. Within one item the numbers add up,
            // because whoever reaches a higher level also reaches the lower ones: 2 persons at
            // 5000 and 3 at 3000 become a demand for 2 at 5000 and 5 at 3000.
            if (!approvals.empty() && !approvals.back().YSSDXM.isEmpty() && approvals.back().YSSDXM != row.YSSDXM)
                persons = 0;
            persons += query.Field("HDRS_SKHD")->AsInteger();
            row.HDRS_SKHD = persons;
        }
        approvals.push_back(row);
    }
    return approvals;
}

/// A value is missing when its query failed.
struct TDeclaredTax {
    std::optional<Money> TaxSum;
    std::optional<int> PersonCount;
};

TDeclaredTax GetDeclaredTaxSum(const QString& month, const QString& item)
{
    // Both statements take the same values, so the sum and the count cover the same entries.
    const QVariantList values{GetCurKjywrInfo()->GetKjywrId(), Quoted(month), IncomeItemSet(item)};
    const Query sum(FormatList(
        "select sum(sjynse) + 0.00 as ynsesum from kjsdsbgb where KJYWRID = %d and sdyf=%s and sdxm in(%s)", values));
    if (sum.Failed())
        return {};
    if (sum->GetRecordCount() == 0)
        return {Money(), 0};
    const Money taxSum = sum.Amount("YNSESUM");

    // If this fails, just PersonCount is missing. That matters to type 1020 alone; the other types
    // can still compare the sum.
    const Query lines(FormatList("select nsrid from kjsdsbgb where KJYWRID = %d and sdyf=%s and sdxm in(%s) ", values));
    return {taxSum, lines.Failed() ? std::nullopt : std::optional(lines->GetRecordCount())};
}

std::optional<Money> GetApprovedDeclareTax(const QString& month, const QString& agentCode, const THdxx& row)
{
    // The temporary Query lives until the end of this return statement, so it is closed only after
    // the amount has been read. Without a row the approved tax is 0.
    return Query(Format("SELECT HDYNSE FROM HDZS_SBDLHD WHERE KJYWRBM=%s AND SDYF=%s AND HDZSLX=%s AND YSSDXM=%s",
                        Quoted(agentCode), Quoted(month), Quoted(row.HDZSLX), Quoted(row.YSSDXM)))
        .FirstAmount("HDYNSE");
}

// The type decides where the approved tax comes from: the fixed monthly amount, the amount per
// person times the count (20 for each of 3 gives 60), or the figure stored for this month. A type
// not named here is not tested and passes.
bool CheckApprovedTax(const THdxx& row, const QString& month, const QString& agentCode)
{
    const TDeclaredTax declared = GetDeclaredTaxSum(month, row.YSSDXM);
    std::optional<Money> approved;
    if (row.HDZSLX == "1010") {
        approved = row.YYNSE;
    } else if (row.HDZSLX == "1020") {
        if (declared.PersonCount)
            approved = row.DGYNSE * *declared.PersonCount;
    } else if (QStringList{"2011", "2012", "2021", "2022"}.contains(row.HDZSLX)) {
        approved = GetApprovedDeclareTax(month, agentCode, row);
    } else {
        return true;
    }

    // A missing value is reported as a database error. Taken as 0, it could let an approval pass
    // or fail wrongly.
    if (!approved || !declared.TaxSum)
        return Refuse(QueryFailed);
    return *declared.TaxSum >= *approved || Refuse(AgentLabel() + "申报税额与核定税额不符。");
}

bool CheckApprovedPersonCount(const THdxx& row, const QString& month)
{
    const double level = row.YGRSRE_SKHD.ToDouble();
    // The inner select adds up each person's income over the item set before comparing: 3000 under
    // 0101 and 2500 under 0102 reach a level of 5000 together. The month is escaped but not
    // quoted, as the text already has the quotes around it.
    const Query query(Format("select count(1) as nsrs from (select 1 from kjsdsbgb k where k.kjywrid=%d and k.sdyf = "
                             "'%s' and (k.sdxm in (%s)) group by nsrid having sum(sre)+0.00 >= %.2f) tmp",
                             GetCurKjywrInfo()->GetKjywrId(), Escaped(month), IncomeItemSet(row.YSSDXM), level));
    if (query.Failed())
        return Refuse(QueryFailed);

    const int actual = query.Field("nsrs")->AsInteger();
    if (actual >= row.HDRS_SKHD)
        return true;
    return Refuse(AgentLabel() + Format("核定要求[%s]收入额大于[%s]元%s人，而实际只有%s人。",
                                        GetSDXMCodeDict()->GetName(row.YSSDXM).ToString(), FloatToStr(level),
                                        row.HDRS_SKHD, actual));
}

bool CheckApprovedItems(const QString& month, const QString& agentCode)
{
    // No value means that loading failed. An empty list means that no approval covers the month,
    // and then the check passes.
    const auto approvals = LoadApprovedInfo(month, agentCode);
    if (!approvals)
        return Refuse(Format("[%S]系统处理异常，请联系服务商。", "查询核定信息出错。"));
    return std::ranges::all_of(*approvals, [&](const THdxx& row) {
        return row.HDZSLX == PersonCountType ? CheckApprovedPersonCount(row, month)
                                             : CheckApprovedTax(row, month, agentCode);
    });
}

} // namespace

int CheckGSTaxApproved()
{
    return Traced("CheckGSTaxApproved", -1,
                  [] { return CheckApprovedItems(GetSBInfo()->GetSDYF(), GetCurKjywrInfo()->GetKjywrBM()) ? 0 : -1; });
}
