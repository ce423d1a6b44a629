/*
 * Fills the books with invented enterprises, the same for the same id and working month. The
 * months are set first, because each enterprise reads the working month from the books when it is
 * built. Its constructor then does all the work: it adds the agent, declares the past months from
 * the oldest on, and brings the working month to the state that the id stands for. Most steps go
 * through the books' own operations, in the order enter, generate, send, fetch; only the outcome
 * of past declarations is written straight into their records.
 */
#include "refhost/store/SampleData.h"

namespace refhost {

namespace {

// The showcase in DeclareInThePast gives each of the ages 1 to 6 its own case, so fewer months
// would lose some.
constexpr int HistoryMonths = 6;

constexpr Money Yuan(std::int64_t yuan)
{
    return Money::FromScaled(yuan * Money::Scale);
}

AgentRecord InventAgent(int id)
{
    static const QStringList names{"晨光", "长河", "白鹭", "青松", "远帆", "安禾",
                                   "北辰", "金穗", "云杉", "东篱", "星野"};
    static const QStringList trades{"科技", "制造", "餐饮", "物流", "贸易", "农业", "设计", "渔业", "建材", "文化"};
    // 11 names and 10 trades share no factor, so stepping through both at once gives 110 different
    // pairs. Id 111 has the pair of id 1 again and is told apart as branch 1. Ids start at 1.
    const qsizetype round = (id - 1) / (names.size() * trades.size());
    AgentRecord agent{id, QString("TEST%1").arg(id, 14, 10, QChar('0')),
                      "示例" + names[(id - 1) % names.size()] + trades[(id - 1) % trades.size()] +
                          (round > 0 ? Format("第%d分公司", round) : "有限公司")};
    // The two that enter special industry wages in FillWorkingMonth.
    agent.specialIndustry = id == FourReportsAgent || id == DeclaredAgent;
    agent.channel = id == MediaAgent ? 0 : SBMODE_NETWORK;
    if (id == DepartmentAgent) {
        agent.deptCode = "02";
        agent.deptName = "第二营业部";
    }
    return agent;
}

// Depends on nothing but its arguments, so that every month names the same people. Number 12 is
// 测试丙丑; names repeat from number 110, which is called the same as number 10.
TaxpayerRecord InventEmployee(int agentId, int number)
{
    static const QString stems = "甲乙丙丁戊己庚辛壬癸";
    static const QString branches = "子丑寅卯辰巳午未申酉";
    TaxpayerRecord employee{IdentityCard,
                            QString("000000%1%2").arg(agentId, 8, 10, QChar('0')).arg(number + 1, 4, 10, QChar('0')),
                            QString("测试") + stems[number % 10] +
                                (number < 10 ? "" : branches.mid(number / 10 % 10, 1)),
                            {},
                            QString::number(number + 1)};
    if (number == 3) {
        employee.documentType = Passport;
        employee.otherName = "Sample Person";
    }
    // Among the employees, this is all that sets the two refused enterprises apart.
    if (number == 1 && (agentId == ToBeRefusedAgent || agentId == RefusedAgent))
        employee.documentNumber.replace(0, 4, "VOID");
    return employee;
}

// Figures that add up, at one flat rate. They follow no tax law.
IncomeRow InventRow(const TaxpayerRecord& taxpayer, const QString& item, Money income)
{
    // Dividing before multiplying by 100 cuts the result down to a multiple of 100 scaled units:
    // 12345678 at 3 percent gives 370300.
    const auto percent = [](Money amount, int rate) { return Money::FromScaled(amount.Scaled() * rate / 10000 * 100); };
    const bool wages = item == WagesItem || item == SpecialIndustryWagesItem;
    const int rate = wages ? 3 : 20;

    IncomeRow row{taxpayer, {}, item};
    auto& amounts = row.amounts;
    amounts[SRE] = income;
    if (wages) {
        amounts[YLBX] = percent(income, 8);
        amounts[YLOBX] = percent(income, 2);
        amounts[SYBX] = percent(income, 1);
        amounts[ZFGJJ] = percent(income, 7);
        amounts[MSXMHJ] = amounts[YLBX] + amounts[YLOBX] + amounts[SYBX] + amounts[ZFGJJ];
        amounts[FYKCBZ] = Yuan(5000);
    }
    // Never below zero. Wages of 6400 yuan less 1152 of contributions and the 5000 leave 248;
    // wages of 3200 leave nothing.
    amounts[YNSSDE] = std::max(income - amounts[MSXMHJ] - amounts[FYKCBZ], Money());
    amounts[SL] = Money::FromScaled(rate * Money::Scale / 100);
    amounts[YNSE] = amounts[SJYNSE] = percent(amounts[YNSSDE], rate);
    return row;
}

class SampleEnterprise
{
public:
    SampleEnterprise(Books& books, int id, const std::function<void(const QString& path)>& wrote)
        : m_books(books), m_id(id), m_workingMonth(books.WorkingMonth()), m_wrote(wrote)
    {
        m_books.AddAgent(InventAgent(id));
        for (int age = HistoryMonths; age > 0; --age)
            DeclareInThePast(age);
        FillWorkingMonth();
    }

private:
    // Age counts months back from the working month, which is age 0.
    DeclarationKey Key(int age, const QString& reportCode = REPORT_SB0603) const
    {
        return {m_id, AddMonths(m_workingMonth, -age), reportCode};
    }

    std::vector<IncomeRow> Wages(int age) const
    {
        std::vector<IncomeRow> rows;
        for (int number = 0, count = m_id == LargeAgent ? 93 : 4 + m_id % 3; number < count; ++number) {
            // Wages rise by 20 yuan a month towards the present. The lowest taxed one is 6280,
            // which still leaves 149.60 after deductions, while those of NoTaxAgent stay below
            // 5000.
            const int yuan = m_id == NoTaxAgent ? 3200 + 150 * number : 6400 + (m_id * 370 + number * 1913) % 9000;
            rows.push_back(InventRow(InventEmployee(m_id, number), WagesItem, Yuan(yuan - 20 * age)));
        }
        return rows;
    }

    DeclarationKey EnterWages(int age)
    {
        m_books.EnterIncome(Key(age), Wages(age));
        return Key(age);
    }

    DeclarationKey Generated(const DeclarationKey& key)
    {
        m_books.Generate(key);
        return key;
    }

    DeclarationKey EnterOther(const QString& reportCode, const QString& item, int yuan)
    {
        // Employees 0 and 2 have plain identity cards; 1 may have a void number, and 3 has a
        // passport.
        m_books.EnterIncome(Key(0, reportCode), {InventRow(InventEmployee(m_id, 0), item, Yuan(yuan)),
                                                 InventRow(InventEmployee(m_id, 2), item, Yuan(yuan / 2))});
        return Key(0, reportCode);
    }

    DeclarationKey Answered(const DeclarationKey& key)
    {
        m_books.SendByNetwork({Generated(key)});
        m_books.FetchFeedback({key});
        return key;
    }

    // For FourReportsAgent, age 6 stays generated, 5 is being invalidated, 4 is a supplement, 3 is
    // paid with a correction begun, 2 is paid and 1 is unpaid. The others are paid throughout, or
    // have nothing to pay.
    void DeclareInThePast(int age)
    {
        const DeclarationKey key = Generated(EnterWages(age));
        const bool showcase = m_id == FourReportsAgent;
        if (showcase && age == 6)
            return; // never sent

        DeclarationRecord declaration = *m_books.Find(key);
        const bool unpaid = showcase && age != 2 && age != 3;
        // Set directly instead of sent, so even the enterprises with a void number have an
        // accepted history.
        declaration.feedbackResult = FKRESULT_SUCCESS;
        // The 8th of the following month: a declaration for June is sent on 8 July. The minutes
        // stay below 60 only up to age 8.
        declaration.lastSendTime = ToDateTime(LastDayOf(key.month).addDays(8), QTime(10, 7 * age, m_id % 60));
        declaration.state = unpaid ? SBSTATE_DECLARED_UNPAID : m_id == NoTaxAgent ? SBSTATE_NO_PAYMENT : SBSTATE_PAID;
        declaration.paid = unpaid ? Money() : declaration.payable;
        declaration.type = showcase && age == 4 ? SBTYPE_SUPPLEMENT : SBTYPE_NORMAL;
        declaration.invalidating = showcase && age == 5;
        // Leaves the latest past month under the department that it was generated with.
        if (m_id == DepartmentAgent && age > 1)
            declaration.deptCode = "01";
        m_books.Save(declaration);
        // After Save, so that the correction starts from an accepted and paid declaration.
        if (showcase && age == 3)
            m_books.StartCorrection(key);
    }

    // An id without a case, such as DepartmentAgent or NoTaxAgent, keeps an empty working month.
    void FillWorkingMonth()
    {
        switch (m_id) {
        case FourReportsAgent:
            EnterWages(0);
            EnterOther(REPORT_SB0611, SpecialIndustryWagesItem, 18000);
            EnterOther(REPORT_SB0636, RestrictedSharesItem, 250000);
            EnterOther(REPORT_SB0639, ListedDividendsItem, 12000);
            break;
        case LargeAgent:
        case ToBeRefusedAgent:
            Generated(EnterWages(0));
            break;
        case WrongIncomeAgent: {
            std::vector<IncomeRow> rows = Wages(0);
            rows.pop_back();
            // Changed after InventRow has worked out the row, so the other amounts still belong to
            // the old income. With the last row gone too, three employees remain of the four in
            // past months.
            rows.front().amounts[SRE] = Yuan(-100);
            m_books.EnterIncome(Key(0), rows);
            break;
        }
        case RefusedAgent:
            Answered(EnterWages(0));
            break;
        case MediaAgent: {
            const Books::MediaSend sent = m_books.SendByMedia({Generated(EnterWages(0))});
            // An empty function would throw when called.
            if (m_wrote) {
                m_wrote(sent.declarationFile);
                m_wrote(sent.feedbackFile);
            }
            break;
        }
        case AwaitingAgent:
            // Stops before the fetch that Answered would make.
            m_books.SendByNetwork({Generated(EnterWages(0))});
            break;
        case DeclaredAgent:
            m_books.EnterFiscalPayrollTax(m_id, m_workingMonth, Yuan(100));
            Answered(EnterWages(0));
            // Answered has fetched once already; this report alone is asked about a second time.
            m_books.FetchFeedback({Answered(EnterOther(REPORT_SB0636, RestrictedSharesItem, 80000))});
            // 4000 and 2000 yuan both lie below the 5000 deducted, so no tax arises.
            Answered(EnterOther(REPORT_SB0611, SpecialIndustryWagesItem, 4000));
            m_books.RequestInvalidation(Answered(EnterOther(REPORT_SB0639, ListedDividendsItem, 9000)));
            break;
        case ApprovedAgent:
            // The arguments are evaluated first, so the report is generated before its approval
            // exists. The four wages bear less than 1000 yuan of tax together, against the 5000
            // approved.
            m_books.database.Run("INSERT INTO HDZS_HDXX (KJYWRBM, YXBZ, HDZSLX, ST_DATE, END_DATE, YSSDXM, YYNSE) "
                                 "VALUES (?, '1', '1010', ?, '20991231', ?, ?)",
                                 {InventAgent(m_id).code, Generated(EnterWages(0)).month + "01", WagesItem,
                                  qint64(Yuan(5000).Scaled())});
            break;
        case IncompleteStaffAgent:
            EnterWages(0);
            m_books.AddTaxpayer(m_id, {.name = "测试无证"});
            break;
        }
    }

    Books& m_books;
    int m_id;
    QString m_workingMonth;
    // A reference, like the books; both need to last only as long as the constructor runs.
    const std::function<void(const QString& path)>& m_wrote;
};

} // namespace

void FillWithSamples(Books& books, int enterprises, const std::function<void(const QString& path)>& wrote)
{
    // On 31 March this gives February, as addMonths shortens the day where the month has fewer.
    const QString workingMonth = DateOf(Now()).addMonths(-1).toString("yyyyMM");
    books.SetWorkingMonth(workingMonth);
    books.SetIncomeMonth(workingMonth);
    books.SetCurrentAgentId(FourReportsAgent);
    // Ids rise from 1, so a count below 13 leaves out the later cases.
    for (int id = 1; id <= enterprises; ++id)
        SampleEnterprise(books, id, wrote);
}

} // namespace refhost
