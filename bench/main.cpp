/*
 * Runs all benchmarks in turn, or acts as the second process of the memory case when started with
 * its option. Compare alternates the two sides, takes the median of each and prints one line with
 * their ratio, where a figure above 1 means that the module is slower than its baseline.
 */
#include "bench/Bench.h"

#include "tests/e2e/User.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int Runs = 7;

double Median(std::vector<double> values)
{
    Check(!values.empty(), "a case has run");
    std::ranges::sort(values);
    // With 7 figures this is index 3, the fourth smallest. An even count gives the upper of the
    // two in the middle.
    return values[values.size() / 2];
}

double Timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Compare(const char* name, const std::function<double()>& ours, const std::function<double()>& baseline)
{
    std::vector<double> ourTimes;
    std::vector<double> baselineTimes;
    // Taking turns spreads a slow spell of the machine over both sides. Ours goes first because
    // some baselines use what it left behind.
    for (int run = 0; run < Runs; ++run) {
        ourTimes.push_back(ours());
        baselineTimes.push_back(baseline());
    }
    const double our = Median(ourTimes);
    const double their = Median(baselineTimes);
    std::puts(qPrintable(Format("%s ours=%.2fms baseline=%.2fms ratio=%.2f", name, our, their, our / their)));
    std::fflush(stdout);
}

int main(int argc, char* argv[])
try {
    // Comes before QApplication, which chooses its display platform when it is constructed.
    UseOffscreenDisplay();
    const QApplication application(argc, argv);
    refhost::SetUpChineseInterface();
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // Tested first, since the check further down accepts no arguments but --once.
    if (arguments.size() == 2 && arguments[0] == RealHostOption) {
        RunBatchInRealHost(arguments[1]);
        return 0;
    }
    if (arguments == QStringList{"--once"})
        Runs = 1;
    else
        Check(arguments.isEmpty(), "usage: velmora-bench [--once]");
    for (const auto benchmark : {GridOpen, BatchSort, BatchCheckAll, BatchRun, BatchProgress, Export, Memory})
        benchmark();
    return 0;
} catch (...) {
    Check(false, CurrentExceptionMessage());
}
