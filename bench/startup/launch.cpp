// SPDX-License-Identifier: MIT
// Times the start of programs that report their first paint the way the reader
// does under DARVO_STARTUP_TRACE ("first-paint-ns N peak-kb K" on stderr, the
// clock CLOCK_REALTIME). The launch is timed here, just before the program is
// spawned, so no shell or pipeline stands between the two timestamps; the
// programs are started in turn (A B A B ...) so that the machine's load
// weighs on each alike.
//
//   bench_startup RUNS PROGRAM...       (the first program is the one compared)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Start {
  double Ms = -1;  // launch to first paint
  long PeakKb = -1;
  std::vector<std::pair<std::string, double>> Phases;  // "phase NAME NS" lines, ms after launch
};

// Starts program with DARVO_STARTUP_TRACE=exit and reads its first-paint line.
Start RunOnce(const std::string& program) {
  int pipe[2];
  if (::pipe(pipe) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  setenv("DARVO_STARTUP_TRACE", "exit", 1);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const long long launched = NowNs();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe[1]);
  Start start;
  if (spawned != 0) {
    close(pipe[0]);
    return start;
  }
  std::string output;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
  close(pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  for (size_t line = 0; (line = output.find("phase ", line)) != std::string::npos; ++line) {
    char name[64];
    long long ns = 0;
    if (std::sscanf(output.c_str() + line, "phase %63s %lld", name, &ns) == 2) {
      start.Phases.push_back({name, double(ns - launched) / 1e6});
    }
  }
  const size_t at = output.find("first-paint-ns ");
  if (at != std::string::npos) {
    long long painted = 0;
    if (std::sscanf(output.c_str() + at, "first-paint-ns %lld peak-kb %ld", &painted, &start.PeakKb) == 2) {
      start.Ms = double(painted - launched) / 1e6;
    }
  }
  return start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<std::string> programs(argv + 2, argv + argc);
  // One start of each first, so that both begin with warm caches.
  for (const std::string& p : programs) RunOnce(p);
  const std::string loadBefore = LoadAverage();
  std::vector<std::vector<double>> ms(programs.size()), kb(programs.size());
  std::vector<std::vector<std::pair<std::string, std::vector<double>>>> phases(programs.size());
  for (int r = 0; r < runs; ++r) {
    for (size_t i = 0; i < programs.size(); ++i) {
      const Start s = RunOnce(programs[i]);
      if (s.Ms < 0) {
        std::fprintf(stderr, "%s reported no first paint\n", programs[i].c_str());
        return 1;
      }
      ms[i].push_back(s.Ms);
      for (size_t k = 0; k < s.Phases.size(); ++k) {
        if (phases[i].size() <= k) phases[i].push_back({s.Phases[k].first, {}});
        phases[i][k].second.push_back(s.Phases[k].second);
      }
      kb[i].push_back(double(s.PeakKb));
    }
  }
  std::printf("%d interleaved starts each (load average before %s, after %s)\n", runs, loadBefore.c_str(),
              LoadAverage().c_str());
  for (size_t i = 0; i < programs.size(); ++i) {
    std::printf("  %-40s first paint best %6.1f ms, median %6.1f ms   peak memory %6.1f MB\n",
                programs[i].c_str(), *std::min_element(ms[i].begin(), ms[i].end()), Median(ms[i]),
                Median(kb[i]) / 1024);
    for (auto& [name, times] : phases[i]) std::printf("      %-20s median %6.1f ms\n", name.c_str(), Median(times));
  }
  for (size_t i = 1; i < programs.size(); ++i) {
    std::printf("  first/other: best %.2fx, median %.2fx, peak memory %+.1f MB\n",
                *std::min_element(ms[0].begin(), ms[0].end()) / *std::min_element(ms[i].begin(), ms[i].end()),
                Median(ms[0]) / Median(ms[i]), (Median(kb[0]) - Median(kb[i])) / 1024);
  }
  return 0;
}
