#pragma once

#include <QString>

#include <functional>
#include <vector>

/// How many times each case runs; once where only whether it works is to be seen.
extern int Runs;

/// The middle one of the figures, of which there must be some.
double Median(std::vector<double> values);

/// The milliseconds that the work takes.
double Timed(const std::function<void()>& work);

/// Runs the two in turn several times, and prints their medians. Each gives the milliseconds of what it measured.
void Compare(const char* name, const std::function<double()>& ours, const std::function<double()>& baseline);

void GridOpen();
void BatchSort();
void BatchCheckAll();
void BatchRun();
/// The batch run with the host's progress window, beside the same run with a window that draws nothing.
void BatchProgress();
void Export();
/// Starts this program again for each size, so that the peak is that of the host alone.
void Memory();
/// What that second process does: prints its peak in megabytes and its milliseconds for each enterprise.
void RunBatchInRealHost(const QString& dataFolder);
/// The option that makes this program that second process, followed by the data folder.
inline constexpr char RealHostOption[] = "--real-host";
