// SPDX-License-Identifier: MIT
// The process itself.
#pragma once

// Ends the process at once with exitCode; no further program code runs
// (the fake records the call and returns to the caller).
void EndProcess(int exitCode);

// Sets what runs if the process is ended from outside the program while it
// still runs, as when the platform loses the display and cannot go on: the
// hook writes what must not be lost and touches no window. It runs at most
// once; nullptr takes it away. EndProcess does not run it.
void SetProcessEndHook(void (*hook)());
