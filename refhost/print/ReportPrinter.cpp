#include "refhost/print/ReportPrinter.h"

#include "platform/Exception.h"
#include "platform/FileName.h"
#include "platform/Text.h"
#include "refhost/store/Files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>

namespace refhost {

namespace {

bool ShowPreview(const PrintJob& job, QPrinter& printer, bool toPaper)
{
    QDialog dialog(job.Owner);
    dialog.setWindowTitle("打印预览");
    dialog.resize(QSize(1200, 860).boundedTo(dialog.screen()->availableSize() * 0.9));

    auto* pages = new QPrintPreviewWidget(&printer);
    pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    QObject::connect(pages, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter* device) { PaintReport(job.Report, *device); });

    auto* buttons = new QDialogButtonBox;
    const auto addZoomButton = [&](const char* caption, double factor) {
        QPushButton* button = buttons->addButton(caption, QDialogButtonBox::ResetRole);
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, [=] { pages->zoomIn(factor); });
    };
    addZoomButton("放大", 1.25);
    addZoomButton("缩小", 0.8);
    buttons->addButton(toPaper ? "打印" : "保存为PDF", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("取消", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}

bool ShowSettings(const PrintJob& job, QPrinter& printer)
{
    QPrintDialog dialog(&printer, job.Owner);
    // No file and no page range: the one would be overwritten by each report of the run, the other would cut them.
    dialog.setOptions(QPrintDialog::PrintShowPageSize | QPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PrintDevices PrintDevices::Detect()
{
    const QString platform = QGuiApplication::platformName();
    const bool hasDisplay = platform != "offscreen" && platform != "minimal";
    return {hasDisplay, hasDisplay && !QPrinterInfo::availablePrinterNames().isEmpty()};
}

struct ReportPrinter::Run {
    ~Run() { delete Command; }

    /// Lives until the command that began the run returns to its event loop.
    QPointer<QObject> Command = new QObject;
    PrintDevices Devices;
    std::optional<QPrinter> Printer;
    bool Cancelled = false;
    bool FolderTold = false;
};

ReportPrinter::ReportPrinter(QString pdfFolder, std::function<void(const QString&)> tell,
                             std::function<PrintDevices()> detectDevices)
    : m_pdfFolder(std::move(pdfFolder)), m_tell(std::move(tell)), m_detectDevices(std::move(detectDevices))
{
}

std::shared_ptr<ReportPrinter::Run> ReportPrinter::RunOf(const PrintJob& job)
{
    if (m_run && m_run->Command && !job.Preview && !job.ShowSettings)
        return m_run;

    m_run = std::make_shared<Run>();
    m_run->Command->deleteLater();
    m_run->Devices = m_detectDevices();
    if (m_run->Devices.HasDisplay) {
        QPrinter& printer = m_run->Printer.emplace(QPrinter::HighResolution);
        printer.setPageSize(job.Page.pageSize());
        printer.setPageOrientation(job.Page.orientation());
        printer.setPageMargins(job.Page.margins(), job.Page.units());
        printer.setCopyCount(job.Copies);
    }
    return m_run;
}

ReportPrinter::Outcome ReportPrinter::Print(const PrintJob& job)
{
    const std::shared_ptr<Run> run = RunOf(job);
    if (run->Cancelled)
        return Outcome::DroppedWithItsRun;

    const bool toPaper = run->Devices.HasDisplay && run->Devices.HasPrinter;
    run->Cancelled = (job.Preview && run->Devices.HasDisplay && !ShowPreview(job, *run->Printer, toPaper)) ||
                     (job.ShowSettings && toPaper && !ShowSettings(job, *run->Printer));
    if (run->Cancelled)
        return Outcome::Cancelled;

    if (toPaper) {
        run->Printer->setDocName(job.Name);
        if (!PaintReport(job.Report, *run->Printer) || run->Printer->printerState() == QPrinter::Error)
            throw Exception(Format("打印机“%s”没有接受打印任务。", run->Printer->printerName()));
    } else {
        WritePdf(job);
        if (!std::exchange(run->FolderTold, true))
            m_tell("没有可用的打印机，本次打印的报表保存为PDF文件，位置：\n" + QDir::toNativeSeparators(m_pdfFolder));
    }
    return Outcome::Done;
}

void ReportPrinter::WritePdf(const PrintJob& job) const
{
    // Like a sheet of paper, a new file replaces no earlier one.
    const QString stem = QDir(m_pdfFolder).filePath(FileNamePart(job.Name, MaxFileNameBytes - 20));
    WriteWholeFile(UnusedPath(stem, ".pdf"), ToPdf(job.Report, job.Page));
}

} // namespace refhost
