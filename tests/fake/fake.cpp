// SPDX-License-Identifier: MIT
#include "fake/fake.h"

namespace {

// Collects one line per unused script across resets until FakeTakeUnusedScripts takes it.
std::string Unused;

// A script left empty adds nothing.
void NoteUnused(size_t steps, const char* what, const std::string& first) {
  if (steps == 0) return;
  Unused += std::to_string(steps) + " " + what + " never used";
  if (!first.empty()) Unused += " (the first: " + first + ")";
  Unused += "\n";
}

}  // namespace

void FakeReset() {
  // The first leftover step is named "test code" when it is an action, or by its message kind and
  // word otherwise.
  if (!FakeWindows.Script.empty()) {
    const FakeStep& step = FakeWindows.Script.front();
    NoteUnused(FakeWindows.Script.size(), "step(s) of the message script",
               step.Action ? "test code" : "message " + std::to_string(step.Msg.Kind) + " " +
                                                std::to_string(step.Msg.Word));
  }
  NoteUnused(FakeDialogs.Script.size(), "dialog step(s)", "");
  NoteUnused(FakeMessageBox.Answers.size(), "message box answer(s)",
             FakeMessageBox.Answers.empty() ? "" : std::to_string(FakeMessageBox.Answers.front()));

  // The leftover counts above must be read before these resets clear the scripts.
  FakeResetWindows();  // before the drawing fake: it frees the windows' surfaces
  FakeResetDialogs();
  FakeResetClipboard();
  FakeResetDrawing();
  FakeResetMemory();
  FakeResetMessageBox();
  FakeResetRegistry();
  FakeResetProcess();
  FakeResetResources();
}

// Swapping leaves Unused empty, so each leftover is reported once.
std::string FakeTakeUnusedScripts() {
  std::string out;
  out.swap(Unused);
  return out;
}
