#include "batch/output/ReportFileNames.h"

#include "platform/FileName.h"
#include "platform/Text.h"

#include <QHash>

namespace {

// Even two codes can come out alike once they are made fit for a file name.
enum Suffix { None, Code, CodeAndId };

QString FileName(const TReportIdentity& report, int suffix)
{
    constexpr int maxCodeBytes = 64;
    QString end = suffix >= Code ? '_' + FileNamePart(report.Code, maxCodeBytes) : QString();
    end += suffix >= CodeAndId ? Format("_%d.xls", report.Id) : ".xls";
    const QString start = Format("扣缴个人所得税报告表_%s_%s", report.Month, report.Name);
    return FileNamePart(start, MaxFileNameBytes - end.toUtf8().size()) + end;
}

} // namespace

QStringList ReportFileNames(const std::vector<TReportIdentity>& reports)
{
    QStringList names;
    for (const TReportIdentity& report : reports)
        names += FileName(report, None);

    // A name with a suffix may be what another enterprise is called, so look again after each change.
    std::vector<int> suffixes(reports.size(), None);
    for (bool changed = true; std::exchange(changed, false);) {
        QHash<QString, std::vector<size_t>> sharers;
        for (size_t index = 0; index < reports.size(); ++index)
            sharers[names[index].toCaseFolded()].push_back(index);
        for (const std::vector<size_t>& group : std::as_const(sharers)) {
            int shortest = CodeAndId;
            for (const size_t index : group)
                shortest = std::min(shortest, suffixes[index]);
            if (group.size() == 1 || shortest == CodeAndId)
                continue;
            for (const size_t index : group) {
                if (suffixes[index] == shortest)
                    names[index] = FileName(reports[index], ++suffixes[index]);
            }
            changed = true;
        }
    }
    return names;
}
