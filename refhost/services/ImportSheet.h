#pragma once

#include "refhost/objects/Records.h"
#include "refhost/workbook/Workbook.h"

namespace refhost {

struct ImportedEnterprise {
    AgentRecord agent;
    /// Of the income item `DividendsItem`.
    std::vector<IncomeRow> rows;
    Money income;
    Money tax;
};

struct ImportedSheet {
    /// Those all of whose rows are right, in the order of the sheet.
    std::vector<ImportedEnterprise> enterprises;
    /// A line for each wrong row, then one for each enterprise that is left out for it.
    QStringList problems;
};

/// Reads interest and dividend income of that month from a sheet with the import template's column heads, in any
/// order. Throws when it lacks one that is needed.
ImportedSheet ReadImportSheet(const Sheet& sheet, const std::vector<AgentRecord>& agents, const QString& month);

} // namespace refhost
