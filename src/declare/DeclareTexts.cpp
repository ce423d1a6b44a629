/*
 * Turns the codes, amounts and times of a declaration into the texts shown on screen. The
 * functions keep no state and do not call one another. The lookups end in an empty text when no
 * case fits, so a new code shows as blank until it is added here.
 */
#include "declare/DeclareTexts.h"

#include "host/f_BusinessIntf.h"

QString GetReportName(const Ref<IDeclareInfo>& declaration)
{
    static constexpr std::pair<const char*, const char*> names[] = {
        {REPORT_SB0603, "扣缴所得税报告表"},
        {REPORT_SB0636, "限售股转让所得报告表"},
        {REPORT_SB0611, "特定行业工资薪金报告表"},
        {REPORT_SB0639, "上市公司派发股息红利报告表"},
    };
    const QString reportCode = declaration->GetReportCode();
    for (const auto& [code, name] : names) {
        if (reportCode == code)
            return name;
    }
    return {};
}

QString GetStateText(const Ref<IDeclareInfo>& declaration, const QString& region)
{
    // These four states settle the text by themselves. With a different state control leaves the
    // switch, and the feedback result decides instead.
    switch (declaration->GetState()) {
    case SBSTATE_NOT_SENT:
        return "未报送";
    case SBSTATE_NO_FEEDBACK:
        return "未反馈";
    case SBSTATE_DECLARED_UNPAID:
        return region == "31" ? "申报成功" : "申报成功未扣款";
    case SBSTATE_PAID:
        return "已扣款";
    }
    switch (declaration->GetFKResult()) {
    case FKRESULT_SUCCESS:
        return "申报成功";
    case FKRESULT_FAILED:
        return "申报失败";
    }
    return {};
}

QString DeclarationTypeText(int type)
{
    switch (type) {
    case SBTYPE_NORMAL:
        return "正常申报";
    case SBTYPE_CORRECTION:
        return "更正申报";
    case SBTYPE_SUPPLEMENT:
        return "补录申报";
    }
    return {};
}

QString AmountText(Money amount)
{
    return GetBaseFuncs()->FormatMoney(amount.ToDouble(), 2);
}

QString SendTimeText(TDateTime time)
{
    // Only the dates are compared, so a time of day in either value makes no difference.
    return DateOf(time) == DateOf(NEVER_SENT) ? QString() : DateTimeToStr(time);
}

bool IsFoldableReport(const Ref<IDeclareInfo>& declaration)
{
    // Must name reports that GetReportName also knows if their rows are to show a name.
    const QString code = declaration->GetReportCode();
    return code == REPORT_SB0636 || code == REPORT_SB0611;
}
