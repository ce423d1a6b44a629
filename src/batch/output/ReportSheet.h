#pragma once

#include "host/interfaces/f_ExcelIntf.h"
#include "host/interfaces/f_KjywrIntf.h"
#include "host/interfaces/f_TaxItemIntf.h"

inline constexpr char REPORT_TEMPLATE_NAME[] = "扣缴所得税报告表_导出模板.xls";

/// Fills the template's sheet with the agent's report of that month. The agent must be the host's current one.
/// Lets events through at every detail row.
void FillReportSheet(const Ref<IExcelSheet>& sheet, const Ref<IKjywrInfo>& agent, const QString& month,
                     const Ref<ITaxItems>& details);
