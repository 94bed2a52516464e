// SPDX-License-Identifier: MIT
// The Qt platform's process control.
//   [X] end at once with an exit code (after flushing standard output)
//   [X] the program's hook when the process ends under it: Qt ends the
//       process with exit() when it loses the display
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/process.h"

namespace {

void (*ProcessEndHook)() = nullptr;

void RunProcessEndHook() {
  if (void (*hook)() = std::exchange(ProcessEndHook, nullptr)) hook();
}

}  // namespace

void EndProcess(int exitCode) {
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

void SetProcessEndHook(void (*hook)()) {
  static const bool registered = std::atexit(RunProcessEndHook) == 0;
  (void)registered;
  ProcessEndHook = hook;
}
