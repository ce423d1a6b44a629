#include "bench/Bench.h"

#include "tests/e2e/User.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int Runs = 7;

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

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
    UseOffscreenDisplay();
    const QApplication application(argc, argv);
    refhost::SetUpChineseInterface();
    if (argc > 1) {
        RunBatchInRealHost(argv[1]);
        return 0;
    }
    for (const auto benchmark : {GridOpen, BatchSort, BatchCheckAll, BatchRun, BatchProgress, Export, Memory})
        benchmark();
    return 0;
} catch (...) {
    Check(false, CurrentExceptionMessage());
}
