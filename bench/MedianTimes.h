#pragma once
// A console reporter that also remembers the median CPU time (and counters)
// of every benchmark run with repetitions, keyed "BM_Name/arg", so that a program
// can print its ratios at the end. CPU time, because the machines we
// measure on are shared: waiting for a core is not the code's cost.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class MedianTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        times[name] = run.GetAdjustedCPUTime();
        for (const auto& counter : run.counters) counters[name + ":" + counter.first] = counter.second.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // The median of `a` divided by that of `b`; 0 when either did not run.
  double ratio(const std::string& a, const std::string& b) const {
    return times.count(a) && times.count(b) ? times.at(a) / times.at(b) : 0.0;
  }

  std::map<std::string, double> times;
  std::map<std::string, double> counters;  // the medians of the counters, keyed "BM_Name/arg:counter"
};

// Initializes Google Benchmark with the repetitions of all benchmarks
// interleaved: on a shared machine a neighbour's burst then spreads over
// all of them instead of falling on one.
inline void initializeInterleaved(int argc, char** argv) {
  static std::vector<char*> args;  // kept for the whole run, as argv would be
  args = {argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
}
