// SPDX-License-Identifier: MIT
// The whole program on the fake platform: the Index command opens the Choose
// Section dialog over the main window and goes to the lesson tapped there.
#include "core/command_ids.h"
#include "documents/record_format.h"
#include "fake/fake.h"
#include "index/choose_section.h"
#include "platform/menus.h"
#include "shell/main_window.h"
#include "shell/shell_fixture.h"

namespace {

using ChooseSectionScenarioTest = ShellTest;

// A dialog step: taps the first visible line with key.
std::function<void(Window*)> TapOn(uint16_t key) {
  return [key](Window* dialog) {
    IndexView* view = ChooseSectionDialog.View;
    ASSERT_NE(view, nullptr);
    int32_t y = view->Top;
    for (const IndexLine* l = FirstShownLine(view); l->LineFlags; ++l) {
      if (!(l->LineFlags & LineVisible)) continue;
      if (l->Key == key) {
        FakeTapDialog(dialog, l->X + 1, y + 1);
        return;
      }
      y += l->Height;
    }
    ADD_FAILURE() << "no visible line " << key;
  };
}

TEST_F(ChooseSectionScenarioTest, ATapOnALeafGoesToItsLesson) {
  SetSetting(u"Lesson", 5);
  FakeRegistrySeed(SettingsKey, u"Bookmarks", RegistryBinary, {7, 0, 0, 0});
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->FirstVisible, 2);
    EXPECT_FALSE(IsMenuItemChecked(MainMenu(), CommandBookmark));
    LessonsLoaded();
    // The current lesson's own leaf: nothing moves, nothing is loaded.
    FakeDialogs.Script.push_back(TapOn(KeyLeaf | 5));
  });
  FakeQueue(MsgCommand, CommandIndex);
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 5);
    EXPECT_EQ(App.TopPane->FirstVisible, 2);
    EXPECT_TRUE(LessonsLoaded().empty());
    // The bookmark's leaf, first in the dialog, through the key's command.
    FakeDialogs.Script.push_back(TapOn(KeyLeaf | 7));
  });
  FakeQueue(MsgCommand, CommandIndexKey);
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 7);
    EXPECT_EQ(LessonsLoaded(), (std::vector<int>{7, 8})) << "the lesson on top, its commentary below";
    EXPECT_EQ(App.TopPane->FirstVisible, 0);
    EXPECT_EQ(App.BottomPane->FirstVisible, 0);
    EXPECT_TRUE(IsMenuItemChecked(MainMenu(), CommandBookmark)) << "the Bookmark check follows";
    // Cancel changes nothing.
    FakeDialogs.Script.push_back([](Window* dialog) { FakeUserCommand(dialog, 2); });
  });
  FakeQueue(MsgCommand, CommandIndex);
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 7);
    EXPECT_TRUE(LessonsLoaded().empty());
  });
  Run();
  ASSERT_EQ(FakeDialogs.Runs.size(), 3u);
  for (const FakeDialogRun& run : FakeDialogs.Runs) {
    EXPECT_EQ(run.TemplateId, 118);
    EXPECT_EQ(run.Owner->ClassName, u"Darvo") << "over the main window";
  }
  EXPECT_EQ(Stored(u"Lesson"), 7);
  EXPECT_EQ(Stored(u"LastPosition"), 0);
}

}  // namespace
