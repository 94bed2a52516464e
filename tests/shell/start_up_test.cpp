// SPDX-License-Identifier: MIT
// Start-up: global options, the second start, the task bar in full-screen
// mode, the bar's place, and the small services SetCurrentLesson and PrepareDialog.
#include "dialogs/prepare_dialog.h"
#include "fake/fake.h"
#include "fake/fake_process.h"
#include "shell/main_window.h"
#include "shell_fixture.h"

using StartUpTest = ShellTest;

TEST_F(StartUpTest, SecondStartSignalsTheRunningCopyAndEnds) {
  enum Front { RunningMain, OtherProgram, RunningDialog, Nothing };
  const struct {
    Front InFront;
    bool Command;
    bool Raised;
  } cases[] = {{RunningMain, true, false}, {OtherProgram, false, true}, {RunningDialog, false, false},
               {Nothing, false, true}};
  for (const auto& c : cases) {
    FakeReset();
    Window* running = FakeAddForeignWindow(u"Darvo", u"Darvo", nullptr);
    Window* other = FakeAddForeignWindow(u"Editor", u"notes", nullptr);
    Window* dialog = FakeAddForeignWindow(u"Dialog", u"Choose Section", running);
    FakeWindows.Foreground = c.InFront == RunningMain    ? running
                             : c.InFront == OtherProgram ? other
                             : c.InFront == RunningDialog ? dialog
                                                          : nullptr;
    // The second start ends with 0 without making a window or touching the registry. Only a main
    // window in front receives command 119, and the running copy is raised only when another
    // program or nothing is in front.
    EXPECT_EQ(ProgramMain(nullptr, u"", ShowNormal), 0);
    ASSERT_EQ(running->Received.size(), c.Command ? 1u : 0u) << "case " << c.InFront;
    if (c.Command) {
      EXPECT_EQ(running->Received[0].Kind, MsgCommand);
      EXPECT_EQ(running->Received[0].Word, 119u);
    }
    EXPECT_EQ(FakeLogLines("BringToForeground").size(), c.Raised ? 1u : 0u) << "case " << c.InFront;
    EXPECT_TRUE(FakeRegistry.Writes.empty()) << "no setting read or written";
    EXPECT_TRUE(FakeLogLines("CreateTopWindow").empty());
  }
}

// A running copy that turns out to be closing when the second start reaches
// it (or stops answering) takes nothing over: the start opens its own window
// and runs as the first copy would.
TEST_F(StartUpTest, ACopyGoneDuringTheHandOverLeavesTheStartItsWindow) {
  // In both cases the running copy's window is gone when the new start reaches it.
  for (bool mainInFront : {true, false}) {
    SCOPED_TRACE(mainInFront ? "its main window in front" : "another program in front");
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    Window* running = FakeAddForeignWindow(u"Darvo", u"Darvo", nullptr);
    running->GoneWhenReached = true;
    FakeWindows.Foreground = mainInFront ? running : FakeAddForeignWindow(u"Editor", u"notes", nullptr);
    // The new start has made its own main window.
    FakeQueueAction([] { ASSERT_NE(FakeMainWindow(), nullptr); });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(FakeLogLines("CreateTopWindow").size(), 1u);
    EXPECT_TRUE(running->Received.empty());
    EXPECT_EQ(Stored(u"Lesson"), 1) << "the settings are saved as by a first copy";
  }
}

// Runs once with the task bar visible and once with it hidden beforehand.
TEST_F(StartUpTest, FullScreenHidesTheTaskBarAndShowsItAgainOnlyIfItWasVisible) {
  for (bool visible : {true, false}) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    SetGlobal(u"FullScreen", 1);
    // The foreign window of class HHTaskBar stands for the task bar that full-screen mode hides.
    Window* taskBar = FakeAddForeignWindow(u"HHTaskBar", u"", nullptr);
    taskBar->Visible = visible;
    FakeQueueAction([] {
      EXPECT_FALSE(IsWindowVisible(App.TaskBar));
      EXPECT_EQ(FakeLogLines("ShellFullScreen Darvo 0x2A").size(), 1u);
      EXPECT_EQ(FakeLogLines("MoveWindow Darvo 0,0,240,294 noredraw").size(), 1u);
      Window* bar = App.MenuBarWindow;
      EXPECT_TRUE(bar->CloseButton) << "the command bar closes the program while the task bar is hidden";
    });
    FakeQueue(MsgActivate, ActivateOn);
    FakeQueue(MsgActivate, ActivateOff);
    // The activation messages add one more full-screen call to the one made at start-up.
    FakeQueueAction([] { EXPECT_EQ(FakeLogLines("ShellFullScreen Darvo 0x2A").size(), 2u); });
    Run();
    // On the way out the task bar is restored to its earlier state, so a bar that was hidden stays
    // hidden.
    EXPECT_EQ(taskBar->Visible, visible);
  }
}

TEST_F(StartUpTest, WithoutFullScreenTheTaskBarIsNeverTouched) {
  FakeAddForeignWindow(u"HHTaskBar", u"", nullptr)->Visible = true;
  FakeQueue(MsgActivate, ActivateByClick);
  FakeQueueAction([] {
    // Without FullScreen, the task bar is never looked up, and activation makes a single
    // full-screen call with 0x8.
    EXPECT_EQ(App.TaskBar, nullptr);
    EXPECT_TRUE(FakeLogLines("FindTopWindow HHTaskBar").empty());
    EXPECT_EQ(FakeLogLines("ShellFullScreen Darvo 0x8").size(), 1u);
    EXPECT_FALSE(App.MenuBarWindow->CloseButton);
  });
  Run();
}

TEST_F(StartUpTest, AGutterOutsideZeroTo1000IsNone) {
  const struct {
    uint32_t stored;
    int gutter;
  } cases[] = {{5, 5}, {1000, 1000}, {1001, 0}, {0x7FFFFFFF, 0}, {0xFFFFFFFF, 0}};
  EXPECT_EQ(MaxGutter, 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    SetGlobal(u"SurroundingGutter", c.stored);
    // This is static so the captureless lambda can read the value for the current case.
    static int expected;
    expected = c.gutter;
    FakeQueueAction([] {
      EXPECT_EQ(App.SurroundingGutter, expected);
      EXPECT_EQ(App.Gutter, expected);
    });
    EXPECT_EQ(Run(), 0);
    CloseLeftovers();
  }
}

TEST_F(StartUpTest, IgnoreActivateLeavesActivationAlone) {
  SetGlobal(u"IgnoreActivate", 1);
  FakeQueue(MsgActivate, ActivateOn);
  // With IgnoreActivate set, no full-screen call is made at all, not even on activation.
  FakeQueueAction([] { EXPECT_TRUE(FakeLogLines("ShellFullScreen").empty()); });
  Run();
}

TEST_F(StartUpTest, TheBarsPlaceFollowsVersionAndOption) {
  const struct {
    int Major, Minor;
    uint32_t Option;
    bool Bottom;
  } cases[] = {{4, 20, 0, false}, {4, 20, 1, true}, {4, 21, 0, true}, {5, 0, 0, true}, {3, 0, 0, false}};
  for (const auto& c : cases) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    FakeWindows.VersionMajor = c.Major;
    FakeWindows.VersionMinor = c.Minor;
    SetGlobal(u"MenuBarOnBottom", c.Option);
    const bool bottom = c.Bottom;
    FakeQueueAction([bottom] {
      EXPECT_EQ(App.MenuBarOnBottom != 0, bottom);
      Window* bar = App.MenuBarWindow;
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->AtBottom, bottom);
      // The top pane moves down only when the bar sits at the top.
      EXPECT_EQ(App.TopPane->Top, bottom ? 0 : 26);
      EXPECT_EQ(bar->Tooltips, (std::vector<std::u16string>{u"", u"Previous Article", u"Choose Article",
                                                             u"Next Article", u"Choose Font", u"Search",
                                                             u"Search Again"}));
      EXPECT_EQ(bar->BitmapId, 114);
      EXPECT_EQ(bar->BitmapCount, 6);
      ASSERT_EQ(bar->Buttons.size(), 6u);
      const uint16_t commands[] = {110, 119, 109, 40006, 116, 117};
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bar->Buttons[i].Image, i);
        EXPECT_EQ(bar->Buttons[i].Command, commands[i]);
      }
      EXPECT_TRUE(bar->Shown);
      EXPECT_NE(MainMenu(), nullptr);
      EXPECT_NE(BottomSectionMenu(), nullptr);
    });
    Run();
  }
}

// The bar fails to be made, yet the menu commands still run, and the section change is saved.
TEST_F(StartUpTest, AFailedMenuBarLeavesTheProgramWithoutMenus) {
  SetGlobal(u"MenuBarOnBottom", 1);
  FakeWindows.FailMenuBar = true;
  FakeQueueAction([] {
    EXPECT_EQ(App.MenuBarWindow, nullptr);
    EXPECT_EQ(App.MenuBarHeight, 0);
    EXPECT_EQ(App.TopPane->Top, 0);
  });
  FakeQueue(MsgCommand, 122);
  FakeQueue(MsgCommand, 123);
  FakeQueue(MsgCommand, 434);
  Run();
  EXPECT_EQ(Stored(u"BottomSection"), 34);
}

TEST_F(StartUpTest, AMainWindowThatCannotBeMadeEndsQuietly) {
  FakeWindows.FailTopWindow = true;
  // The failed start still returns 0, shows no message, and writes no settings.
  EXPECT_EQ(ProgramMain(nullptr, u"", ShowNormal), 0);
  EXPECT_TRUE(FakeMessageBox.Calls.empty());
  EXPECT_EQ(Stored(u"Lesson"), -1);
}

// The platform ends the process under the program (it lost the display): the
// window is never destroyed, and the hook writes what its destruction would.
TEST_F(StartUpTest, AProcessEndedUnderTheProgramStillSavesTheReadingState) {
  SetSetting(u"Lesson", 41);
  FakeQueue(MsgKeyDown, KeyRight);
  FakeQueueAction([] {
    ASSERT_NE(FakeProcess.EndHook, nullptr);
    // Calling the hook mid-run writes the settings as destruction would, including lesson 43, two
    // steps on from 41.
    FakeProcess.EndHook();
    EXPECT_EQ(Stored(u"Lesson"), 43);
    EXPECT_NE(FakeRegistryFind(SettingsKey, u"WindowPlacement"), nullptr);
    EXPECT_NE(FakeRegistryFind(SettingsKey, u"Bookmarks"), nullptr);
  });
  Run();
  // A normal end clears the hook.
  EXPECT_EQ(FakeProcess.EndHook, nullptr) << "a program that has ended leaves no hook";
}

TEST_F(StartUpTest, CreationChecksShowReverseAndBookmark) {
  SetSetting(u"Lesson", 5);
  SetSetting(u"Flags", 0xD1140040u | FlagReverse);
  // The seeded bookmark holds lesson 5, the stored lesson, so both menu items start checked.
  FakeRegistrySeed(SettingsKey, u"Bookmarks", RegistryBinary, {5, 0, 0, 0});
  FakeQueueAction([] {
    EXPECT_TRUE(IsMenuItemChecked(MainMenu(), 122));
    EXPECT_TRUE(IsMenuItemChecked(MainMenu(), 123));
  });
  Run();
}

TEST_F(StartUpTest, SetCurrentLesson) {
  App.Lesson = 0;
  App.LastPosition = 9;
  // With no current lesson, 0 becomes lesson 1, and the position is reset.
  SetCurrentLesson(0);
  EXPECT_EQ(App.Lesson, 1);
  EXPECT_EQ(App.LastPosition, 0);
  App.LastPosition = 9;
  SetCurrentLesson(0);
  EXPECT_EQ(App.LastPosition, 9) << "0 keeps a current lesson";
  SetCurrentLesson(1);
  EXPECT_EQ(App.LastPosition, 9) << "the same lesson changes nothing";
  // A different lesson resets the position, even one outside the range of lessons.
  SetCurrentLesson(400);
  EXPECT_EQ(App.Lesson, 400) << "not checked here";
  EXPECT_EQ(App.LastPosition, 0);
}

TEST_F(StartUpTest, PrepareDialogAddsTheDoneButtonOutsideFullScreen) {
  Window* dialog = FakeAddForeignWindow(u"Dialog", u"d", nullptr);
  dialog->Place = {10, 20, 200, 300};
  // Outside full screen, the flags go on with 0x1 added, and the dialog is not moved.
  PrepareDialog(dialog, 0x1E);
  EXPECT_EQ(FakeLogLines("ShellInitDialog Dialog 0x1F").size(), 1u);
  EXPECT_TRUE(FakeLogLines("MoveWindow").empty());
  App.FullScreen = 1;
  // In full screen, the flags pass through unchanged, and the dialog moves to y 0 keeping its x
  // and size.
  PrepareDialog(dialog, 0x1E);
  EXPECT_EQ(FakeLogLines("ShellInitDialog Dialog 0x1E").size(), 1u);
  EXPECT_EQ(FakeLogLines("MoveWindow Dialog 10,0,200,300 noredraw").size(), 1u);
}
