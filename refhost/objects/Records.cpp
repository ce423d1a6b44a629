/*
 * Works out months and display names for the host's records. FirstDayOf turns the text of a month
 * into a date, and the other month functions and the declaration's title build on it, so a bad
 * month passes through them as an invalid date.
 */
#include "refhost/objects/Records.h"

#include "host/interfaces/f_BaseFuncIntf.h"

namespace refhost {

QDate FirstDayOf(const QString& month)
{
    bool number = false;
    const int value = month.toInt(&number);
    // The lower bound turns away "+20261" and "012026", which have six characters but a smaller
    // value. "202613" passes these tests, yet month 13 makes the QDate invalid.
    return number && month.size() == 6 && value >= 100000 ? QDate(value / 100, value % 100, 1) : QDate();
}

QDate LastDayOf(const QString& month)
{
    // Going through the next month finds the length: "202402" gives 1 March, then 29 February
    // 2024.
    return FirstDayOf(month).addMonths(1).addDays(-1);
}

QString AddMonths(const QString& month, int count)
{
    return FirstDayOf(month).addMonths(count).toString("yyyyMM");
}

QString ReportName(const QString& reportCode)
{
    static const QHash<QString, QString> names{{REPORT_SB0603, "扣缴所得税报告表"},
                                               {REPORT_SB0611, "特定行业工资薪金报告表"},
                                               {REPORT_SB0636, "限售股转让所得报告表"},
                                               {REPORT_SB0639, "上市公司派发股息红利报告表"}};
    // An unknown code stands for its own name.
    return names.value(reportCode, reportCode);
}

QString DeclarationRecord::StateText() const
{
    static const QHash<int, QString> texts{
        {SBSTATE_NOT_SENT, "未报送"},  {SBSTATE_NO_FEEDBACK, "未反馈"}, {SBSTATE_DECLARED_UNPAID, "申报成功未扣款"},
        {SBSTATE_REFUSED, "申报失败"}, {SBSTATE_PAID, "已扣款"},        {SBSTATE_NO_PAYMENT, "申报成功"}};
    // The two flags outrank the stored state, and invalidating outranks needsBuild. A state
    // outside the table gives an empty text.
    return invalidating ? "撤销处理中" : needsBuild ? "未生成" : texts.value(state);
}

QString DeclarationRecord::Title() const
{
    return FirstDayOf(key.month).toString(SDYF_FORMAT) + ReportName(key.reportCode);
}

} // namespace refhost
