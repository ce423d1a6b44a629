#pragma once

#include "refhost/print/TableReport.h"

#include <QPageLayout>

#include <functional>
#include <memory>

class QWidget;

namespace refhost {

/// What the machine offers for printing.
struct PrintDevices {
    bool HasDisplay = false;
    bool HasPrinter = false;

    static PrintDevices Detect();
};

struct PrintJob {
    TableReport Report;
    /// Names the job, and its PDF file. Any text will do.
    QString Name;
    bool Preview = false;
    bool ShowSettings = false;
    QWidget* Owner = nullptr;
    int Copies = 1;
    QPageLayout Page{QPageSize(QPageSize::A4), QPageLayout::Landscape, {10, 10, 10, 10}, QPageLayout::Millimeter};
};

/// Previews and prints reports. Without a printer or a display each becomes a PDF file of its own.
///
/// The jobs of one command form a run, which the first job's dialogs decide: the settings chosen there hold for the
/// rest, and a cancel drops the rest.
class ReportPrinter
{
public:
    enum class Outcome { Done, Cancelled, DroppedWithItsRun };

    /// `tell` shows the user a message: once in a run, where its PDF files are.
    ReportPrinter(QString pdfFolder, std::function<void(const QString&)> tell,
                  std::function<PrintDevices()> detectDevices = PrintDevices::Detect);

    /// Waits for the user and the device. A failure is an `Exception` with the reason.
    Outcome Print(const PrintJob& job);

private:
    struct Run;

    std::shared_ptr<Run> RunOf(const PrintJob& job);
    void WritePdf(const PrintJob& job) const;

    const QString m_pdfFolder;
    const std::function<void(const QString&)> m_tell;
    const std::function<PrintDevices()> m_detectDevices;
    std::shared_ptr<Run> m_run;
};

} // namespace refhost
