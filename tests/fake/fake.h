// SPDX-License-Identifier: MIT
// The fake platform: deterministic, records every call, answers by script.
// Each role has its own fake_<role>.h with what tests can set and read.
#pragma once

#include <string>

#include "fake/fake_clipboard.h"
#include "fake/fake_dialogs.h"
#include "fake/fake_drawing.h"
#include "fake/fake_memory.h"
#include "fake/fake_message_box.h"
#include "fake/fake_registry.h"
#include "fake/fake_process.h"
#include "fake/fake_resources.h"
#include "fake/fake_windows.h"

// Resets every role of the fake to its start state (called by each test's
// fixture). Scripted steps nobody used (messages left in the window queue's
// Script, dialog steps, message box answers) are written down first: a
// scenario whose program ended before it read its whole script checked less
// than it says.
void FakeReset();

// What the resets since the last call found unused, one line per script ("" when
// every script was used up), and forgets it.
std::string FakeTakeUnusedScripts();
