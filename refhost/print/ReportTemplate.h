#pragma once

#include "refhost/print/PrintData.h"
#include "refhost/print/ReportPrinter.h"

namespace refhost {

/// The three files of a printed report. All are XML; those in refhost/templates explain their elements.
struct TemplateFiles {
    QString Template;
    QString Config;
    QString PrinterSet;
};

/// Fills the template with the data. A file that cannot be read, or that does not fit the data, throws the reason.
PrintJob FillTemplate(const TemplateFiles& files, const MemDataSet& data, const ReportParams& params);

} // namespace refhost
