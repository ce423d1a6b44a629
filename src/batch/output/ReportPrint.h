#pragma once

#include "host/interfaces/f_PrintIntf.h"
#include "host/interfaces/f_TaxItemIntf.h"

/// Adds the report's fields to a new table.
void AddReportFields(const Ref<IMemDataSet>& table);
/// Adds a record for each detail row to the open table.
void AppendReportRecords(const Ref<IMemDataSet>& table, const Ref<ITaxItems>& details);

/// The parameters of the report of the host's current agent.
Ref<IReportParams> MakeReportParams(const QString& month, const Ref<ITaxItems>& details);

/// The files that the report is printed with in the host's region.
struct TPrintFiles {
    QString Template;
    QString Config;
    QString PrinterSet;

    static TPrintFiles OfRegion();
    /// The message for the first that is missing, or an empty text.
    QString FindMissing() const;
};
