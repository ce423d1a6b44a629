/*
 * Decides whether a declaration may be corrected, and whether the simple fill mode can hold all of
 * it. A refusal is the message to show the user, and an empty text means that no rule objects. The
 * rules only read host settings and the declaration.
 */
#include "declare/CorrectionRules.h"

#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"

namespace {

QString SwitchNotice(const QString& period)
{
    return Format("尊敬的纳税人，由于新旧核心征管系统切换，客户端暂未开放所得月份在%s的申报数据更正，"
                  "请咨询办税服务厅。给您带来不便，敬请谅解。",
                  period);
}

// Six-digit months compare as texts in calendar order.
QString SwitchMonthRefusal(const Ref<IDeclareInfo>& declaration)
{
    // With "-1" the configured month is the first one allowed: for 201607, 201606 is refused. With
    // "0" the limit is the month before the switch date's: 20160801 gives 201607, so 201606 is
    // refused and 201607 passes. Other flags refuse nothing.
    const QString flag = GetSysSwitchDict()->GetSwitchFlag();
    if (flag == "-1") {
        const QString limit = GetSysConfig()->GetSwitchSDYF();
        if (declaration->GetSKSSQ() < limit)
            return SwitchNotice(MonthText(GetBaseFuncs()->GetPriorSDYF(limit)) + "及以前");
    } else if (flag == "0") {
        const QString limit = GetBaseFuncs()->GetPriorSDYF(GetSysSwitchDict()->GetSwitchDate().left(6));
        if (declaration->GetSKSSQ() < limit)
            return SwitchNotice(MonthText(limit) + "以前");
    }
    return {};
}

QString DepartmentRefusal(const Ref<IDeclareInfo>& declaration)
{
    const Ref<IKjywrInfo> agent = GetCurKjywrInfo();
    if (agent->GetDeptMode() != DEPTMODE_BY_DEPARTMENT || !agent->IsDeptEnabled() ||
        agent->GetDeptCode() == declaration->GetDeptCode())
        return {};
    return Format("待更正报表未按当前启用部门[%s_%s]进行申报，暂不支持更正，请至税局大厅进行申报更正。",
                  agent->GetDeptName(), agent->GetDeptCode());
}

} // namespace

QString CorrectionRefusal(const Ref<IDeclareInfo>& declaration)
{
    // The switch-month reason wins when both rules object.
    const QString refusal = SwitchMonthRefusal(declaration);
    return refusal.isEmpty() ? DepartmentRefusal(declaration) : refusal;
}

bool HoldsOnlyNormalWages(const Ref<IDeclareInfo>& declaration)
{
    const Ref<ISBCBItems> items = declaration->GetSBCBItems();
    // The count is tested first, so an empty list is never asked for its first item.
    return items->GetCount() == 1 &&
           items->GetObject(0).As<ISBCBItem>()->GetSDXM() == GetSDXMCodeDict()->GetDefaultCode().ToString();
}
