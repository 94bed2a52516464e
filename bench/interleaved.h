// SPDX-License-Identifier: MIT
// Side-by-side measurement on a shared, noisy machine: every contender runs
// once per round, rounds one after another (A B C, A B C, ...), so that a
// burst of load from elsewhere falls on all of them alike. The summary takes
// each contender's best round and gives each other contender's time as a
// multiple of the first one's, which stays meaningful when absolute times
// are not. Times are processor time of the measuring thread: with more
// runnable processes than cores, wall-clock time mostly measures the waits.
//
//   bench_x [--rounds=N] [benchmark flags]    (default 7 rounds)
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace interleaved {

struct Contender {
  std::string Name;
  std::function<void(benchmark::State&)> Body;
  double Bytes = 0;  // per iteration, for the throughput column (0: none)
};

// Keeps the fastest round of each contender beside the usual console output.
class BestRoundReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> BestSeconds;  // per iteration, processor time

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
      std::string name = run.run_name.function_name;
      name = name.substr(0, name.find('/'));
      const double seconds = run.cpu_accumulated_time / double(run.iterations);
      auto best = BestSeconds.emplace(name, seconds).first;
      if (seconds < best->second) best->second = seconds;
    }
  }
};

inline std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

inline int Run(int argc, char** argv, const std::vector<Contender>& contenders, double minSeconds = 0.2) {
  int rounds = 7;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
      rounds = std::atoi(argv[i] + 9);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = int(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  for (int round = 1; round <= rounds; ++round) {
    for (const Contender& c : contenders) {
      benchmark::RegisterBenchmark((c.Name + "/round:" + std::to_string(round)).c_str(), c.Body)
          ->MinTime(minSeconds)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  const std::string loadBefore = LoadAverage();
  BestRoundReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nBest of %d interleaved rounds (load average before %s, after %s):\n", rounds,
              loadBefore.c_str(), LoadAverage().c_str());
  for (const Contender& c : contenders) {
    auto best = reporter.BestSeconds.find(c.Name);
    if (best == reporter.BestSeconds.end()) continue;
    std::printf("  %-28s %10.1f us", c.Name.c_str(), best->second * 1e6);
    if (c.Bytes > 0) std::printf("  %6.3f GB/s", c.Bytes / best->second / 1e9);
    std::printf("\n");
  }
  auto first = reporter.BestSeconds.find(contenders.front().Name);
  if (first != reporter.BestSeconds.end()) {
    for (size_t i = 1; i < contenders.size(); ++i) {
      auto other = reporter.BestSeconds.find(contenders[i].Name);
      if (other == reporter.BestSeconds.end()) continue;
      std::printf("  %s takes %.2fx the time of %s\n", contenders[i].Name.c_str(), other->second / first->second,
                  contenders.front().Name.c_str());
    }
  }
  return 0;
}

}  // namespace interleaved
