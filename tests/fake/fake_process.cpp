// SPDX-License-Identifier: MIT
#include "fake/fake_process.h"

#include "platform/process.h"

FakeProcessState FakeProcess;

void FakeResetProcess() {
  FakeProcess = {};
}

// The call is only recorded and then returns, so code after an EndProcess call keeps running under
// test.
void EndProcess(int exitCode) {
  FakeProcess.EndCalls.push_back(exitCode);
}

void SetProcessEndHook(void (*hook)()) {
  FakeProcess.EndHook = hook;
}
