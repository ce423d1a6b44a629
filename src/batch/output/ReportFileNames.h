#pragma once

#include <QStringList>

#include <vector>

struct TReportIdentity {
    QString Month;
    QString Name;
    QString Code;
    int Id = 0;
};

/// A file name for each report that any file system takes and that no other has, whatever the case of its letters.
/// Reports that would share one are told apart by their agent's code.
QStringList ReportFileNames(const std::vector<TReportIdentity>& reports);
