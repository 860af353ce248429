#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Prints the runs as usual and keeps each run's CPU time per iteration by name, so a program can
// print ratios between its cases of the same run when it finishes (override Finalize).
class CpuTimeReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration)
        mCpuTime[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }

protected:
  // CPU time of run a over that of run b; nothing when either did not run.
  std::optional<double> Ratio(const std::string& a, const std::string& b) const
  {
    const auto ia = mCpuTime.find(a);
    const auto ib = mCpuTime.find(b);
    if (ia == mCpuTime.end() || ib == mCpuTime.end() || !(ib->second > 0.0))
      return std::nullopt;
    return ia->second / ib->second;
  }

private:
  std::map<std::string, double> mCpuTime;
};

// The benchmark program's main with a reporter of its own.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
