/*
 * Checks declared income and tax against the approved amounts stored in the host's database. The
 * fixture enters three people and two rows of declared totals; Check then replaces the approvals,
 * runs CheckGSTaxApproved and returns the messages shown. It also ties the return value to the
 * messages and the log, so each case tests both. The later tests break tables or enter odd values
 * to see that the check neither passes by mistake nor alters its statements.
 */
#include "declare/f_TaxApproved.h"
#include "tests/support/TestHost.h"

using namespace refhost;

namespace {

const QString Agent = "示例长河餐饮有限公司[TEST00000000000013]";
const QString Mismatch = Agent + "申报税额与核定税额不符。";

// The defaults describe a valid approval for the wage item that covers the working month, so a
// case names only what differs. The cases fill the fields by position, so their order matters.
struct Approval {
    const char* type;
    /// The monthly tax, the tax for each person or the income level, as the type has it.
    double amount = 0;
    int persons = 0;
    const char* item = WagesItem;
    const char* end = "20991231";
    const char* valid = "1";
    const char* start = "20261130";
};

// Three people with 100.01 of tax each and 12000, 10000 and 5000 of income, the last under the second wage item.
class TaxApproved : public testing::Test
{
protected:
    TaxApproved()
    {
        std::vector<IncomeRow> rows;
        for (const auto& [item, income] : {std::pair(WagesItem, 12000), {WagesItem, 10000}, {"0102", 5000}}) {
            // The income doubles as the document number, which keeps the three people distinct.
            IncomeRow& row = rows.emplace_back(IncomeRow{{.documentNumber = QString::number(income)}, {}, item});
            row.amounts[SRE] = Yuan(income);
            row.amounts[SJYNSE] = Yuan(100.01);
        }
        host.books.EnterIncome({PlainAgent, WorkingMonth}, rows);
        host.SwitchAgent(PlainAgent);
        // The three people's tax adds up to 3 × 100.01 = 300.03. The row for 2011 matches that and
        // the row for 2022 is 0.01 above it, so an approval of type 2011 passes and one of type
        // 2022 does not.
        for (const auto& [type, tax] : {std::pair("2011", 300.03), {"2022", 300.04}}) {
            host.database.Run("INSERT INTO HDZS_SBDLHD VALUES (?, ?, ?, '0101', ?)",
                              {code, WorkingMonth, type, qint64(Yuan(tax).Scaled())});
        }
    }

    /// What the check shows, joined; it must fail exactly when it shows something.
    QString Check(const std::vector<Approval>& approvals)
    {
        host.messages.clear();
        // Approvals from the previous case would otherwise count in this one.
        host.database.Run("DELETE FROM HDZS_HDXX");
        for (const Approval& approval : approvals) {
            // One amount goes into all three amount columns, so a case need not know which column
            // its type reads.
            const qint64 amount = Yuan(approval.amount).Scaled();
            host.database.Run("INSERT INTO HDZS_HDXX (KJYWRBM, YXBZ, HDZSLX, ST_DATE, END_DATE, YSSDXM, YYNSE, DGYNSE, "
                              "YGRSRE_SKHD, HDRS_SKHD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              {code, approval.valid, approval.type, approval.start, approval.end, approval.item, amount,
                               amount, amount, approval.persons});
        }
        const int result = CheckGSTaxApproved();
        // A check that only logs and shows no message must fail as well. The log is not cleared
        // between calls, so one entry makes every later check in the same test expect -1.
        EXPECT_EQ(result, host.messages.isEmpty() && host.log.isEmpty() ? 0 : -1);
        return host.messages.join('|');
    }

    TestHost host;
    const QString code = host.books.FindAgent(PlainAgent).code;
};

TEST_F(TaxApproved, EachTypeIsMetExactlyAndMissedByOneFen)
{
    // Type 1010 compares the tax of a whole item: the wage item takes in all three people, 300.03,
    // while 0102 has only its own 100.01 and 0700 has nothing. Type 1020 compares the tax of each
    // person. An approval counts by month, so one starting on 20261130 covers November, and one
    // ending on 20261031 does not. Unknown types are passed over, and two mismatches give one
    // message.
    const std::pair<std::vector<Approval>, QString> cases[] = {
        {{}, ""},
        {{{"1010", 300.03}}, ""},
        {{{"1010", 300.04}}, Mismatch},
        {{{"1010", 100.02, 0, "0102"}}, Mismatch},
        {{{"1010", 0.01, 0, "0700"}}, Mismatch},
        {{{"1020", 100.01}}, ""},
        {{{"1020", 100.02}}, Mismatch},
        {{{"2011"}}, ""},
        {{{"2012"}}, ""},
        {{{"2022"}}, Mismatch},
        {{{"9999", 99999}}, ""},
        {{{"1010", 99999, 0, WagesItem, "20261031"}}, ""},
        // A period covers its first and its last month, and whatever lies between.
        {{{"1010", 99999, 0, WagesItem, "20261101", "1", "20250101"}}, Mismatch},
        {{{"1010", 99999, 0, WagesItem, "20261201", "1", "20261001"}}, Mismatch},
        {{{"1010", 99999, 0, WagesItem, "20261130", "1", "20261101"}}, Mismatch},
        {{{"1010", 99999, 0, WagesItem, "20991231", "1", "20261201"}}, ""},
        {{{"1010", 99999, 0, WagesItem, "20991231", "0"}}, ""},
        {{{"1010", 99999}, {"1020", 99999}}, Mismatch},
        {{{"3010", 5000, 1}, {"3010", 10000, 2}}, ""},
        {{{"3010", 5000, 2}, {"3010", 10000, 2}},
         Agent + "核定要求[正常工资薪金]收入额大于[5000]元4人，而实际只有3人。"},
        {{{"3010", 10000.01, 2}}, Agent + "核定要求[正常工资薪金]收入额大于[10000.01]元2人，而实际只有1人。"},
        {{{"3010", 5000, 3}, {"3010", 5000, 1, "0102"}}, ""},
    };
    QLocale::setDefault(QLocale::German); // a decimal comma must not reach the statements
    // For type 3010 the persons of higher levels count towards lower ones: 2 at 5000 and 2 at
    // 10000 ask for 4 people with 5000 or more, and there are 3. An income equal to the level
    // counts, so 10000 is reached by two people and 10000.01 by one. Different items are not added
    // together, or the last case would ask for 4.
    for (int number = 0; const auto& [approvals, message] : cases) {
        EXPECT_EQ(Check(approvals), message) << "case " << number;
        ++number;
    }
    // The default locale holds for the whole process, so German would carry over into the tests
    // that follow.
    QLocale::setDefault(QLocale::Chinese);
}

TEST_F(TaxApproved, FailedQueryNeverLetsTheCheckPass)
{
    host.database.Run("DROP TABLE HDZS_SBDLHD");
    EXPECT_EQ(Check({{"2011"}}), "执行数据库操作出错。");

    // The total for 1010 does not need this column and still comes out right, while 1020 and 3010
    // look at single people and must fail.
    host.database.Run("ALTER TABLE kjsdsbgb RENAME COLUMN nsrid TO gone");
    EXPECT_EQ(Check({{"1010", 300.03}}), "");
    EXPECT_EQ(Check({{"1020", 1}}), "执行数据库操作出错。");
    EXPECT_EQ(Check({{"3010", 1}}), "执行数据库操作出错。");

    host.database.Run("DROP TABLE kjsdsbgb");
    // An approved amount of 0 would be met by any total, so only the failed query can make this
    // check fail.
    EXPECT_EQ(Check({{"1010", 0}}), "执行数据库操作出错。");
    EXPECT_EQ(Check({{"9999", 0}}), "");

    host.database.Run("DROP TABLE HDZS_HDXX");
    // Called directly, because Check itself writes to the table that has just been dropped.
    EXPECT_EQ(CheckGSTaxApproved(), -1);
    EXPECT_EQ(host.messages, (QStringList{"执行数据库出错。", "[查询核定信息出错。]系统处理异常，请联系服务商。"}));
}

TEST_F(TaxApproved, OddValuesChangeNoStatement)
{
    // Taken as plain text, the item matches no income, and 0 is less than 0.01. Were it read as
    // part of the condition, it would match every row and the mismatch would disappear.
    EXPECT_EQ(Check({{"1010", 0.01, 0, "x') or ('1'='1"}}), Mismatch);
    EXPECT_EQ(Check({{"1010", 0, 0, WagesItem, "never"}}), "");
    // The first log entry belongs to the unreadable end date, so the odd item before it logged
    // nothing.
    EXPECT_TRUE(host.log.value(0).startsWith("[CheckGSTaxApproved]"));
}

} // namespace
