// SPDX-License-Identifier: MIT
// The Qt platform's process control.
//   [X] end at once with an exit code (after flushing standard output)
#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

void EndProcess(int exitCode) {
  std::fflush(nullptr);
  std::_Exit(exitCode);
}
