// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// EndProcess calls, recorded; the fake returns to the caller.
struct FakeProcessState {
  std::vector<int> EndCalls;  // exit codes, in order
  void (*EndHook)() = nullptr;  // what SetProcessEndHook set; a test runs it
};
extern FakeProcessState FakeProcess;

void FakeResetProcess();
