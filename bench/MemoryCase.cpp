/*
 * Measures the peak memory and the time for each enterprise in a process of its own. Memory has
 * MedianOfRuns prepare a store in a temporary folder and start this program again with the
 * real-host option. The child clicks through three steps of the batch and prints two figures on
 * one line, which the parent splits and collects for the medians.
 */
#include "bench/Bench.h"

#include "refhost/store/StoreFile.h"
#include "tests/e2e/User.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace refhost;

namespace {

// Takes the text between VmHWM: and the next kB, which is Linux's figure for the largest resident
// memory so far. 204800 kB give 200.
double PeakMegabytes()
{
    QFile status("/proc/self/status");
    Check(status.open(QIODevice::ReadOnly), "the process's status can be read");
    return QString(status.readAll()).section("VmHWM:", 1).section("kB", 0, 0).toDouble() / 1024;
}

struct Measures {
    double peakMegabytes;
    double millisecondsEach;
};

Measures MedianOfRuns(int enterprises)
{
    std::vector<double> peaks;
    std::vector<double> times;
    // At most three runs, as each starts a whole process. With Runs at 1 it is a single one.
    for (int run = 0; run < std::min(Runs, 3); ++run) {
        const QTemporaryDir folder;
        PrepareStore(folder.path(), enterprises);
        QProcess host;
        // Error messages pass through to the terminal, which leaves the child's standard output to
        // the two figures.
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QCoreApplication::applicationFilePath(), {RealHostOption, folder.path()});
        // -1 waits without a time limit, as a large batch can outlast the default of 30 seconds.
        Check(host.waitForFinished(-1) && host.exitCode() == 0, "the host gets through the batch");
        const QByteArrayList figures = host.readAllStandardOutput().simplified().split(' ');
        Check(figures.size() == 2, "the host tells its peak and its time");
        peaks.push_back(figures[0].toDouble());
        times.push_back(figures[1].toDouble());
    }
    return {Median(peaks), Median(times)};
}

} // namespace

void RunBatchInRealHost(const QString& dataFolder)
{
    MainWindow host({.dataFolder = dataFolder});
    host.resize(1280, 760);
    host.show();
    Do([&] { Press(&host, BatchScreen.title); });

    const auto runStep = [&](std::deque<Replies::Reply> replies) {
        Click(Shown(&host, "chkAll"));
        Do([&] { Click(Shown(&host, "btnSure")); }, std::move(replies));
    };
    const double time = Timed([&] {
        runStep({Read("失败0家", "关闭")});
        runStep({});
        runStep({Read("获取反馈结果汇总信息", "关闭")});
    });
    // The number of agents also serves as the id of the last one, so the ids in the store have to
    // run from 1 without gaps.
    const int enterprises = int(host.books.Agents().size());
    Check(host.books.Find({enterprises, host.books.WorkingMonth()}).value().IsAccepted(), "the last one is accepted");
    // The order and the single space are what MedianOfRuns splits by: 200.0 3.250 is read as 200
    // megabytes and 3.25 milliseconds.
    std::puts(qPrintable(Format("%.1f %.3f", PeakMegabytes(), time / enterprises)));
}

void Memory()
{
    // The time for each enterprise is taken at two sizes: the figures stay close while the total
    // grows in line with the number, and part when it grows faster.
    const Measures many = MedianOfRuns(1'000);
    const Measures few = MedianOfRuns(100);
    std::puts(qPrintable(Format("memory peak_mb=%.0f ms_each_of_1000=%.2f ms_each_of_100=%.2f", many.peakMegabytes,
                                many.millisecondsEach, few.millisecondsEach)));
}
