// SPDX-License-Identifier: MIT
// darvo-pack's own small platform: enough for the program's lesson store to
// run in a console tool (memory, message boxes on stderr, resource lookup over
// a loaded bundle, and a clipboard in memory for the export).
#pragma once

#include <vector>

#include "bundle.h"

// Makes the given resources the ones FindProgramResource serves (kept until the next call).
void ConsoleInstallResources(std::vector<BundleEntry> entries);
