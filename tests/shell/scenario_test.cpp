// SPDX-License-Identifier: MIT
// The whole program on the fake platform, driven by a scripted message queue.
#include <algorithm>
#include <string>

#include "fake/fake.h"
#include "platform/message_box.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/pane_layout.h"
#include "shell_fixture.h"
#include "textpane/paint.h"

namespace {

// Packs x into the low 16 bits and y into the next 16, the layout the stylus messages carry. For
// example, Point(5, 3) gives 5 | (3 << 16) = 0x30005. x must stay within 0..65535 for y to come
// through unchanged.
intptr_t Point(int x, int y) {
  return static_cast<intptr_t>(static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16));
}

}  // namespace

using ScenarioTest = ShellTest;

// The action runs from the script after start-up, so it sees the state the first message meets:
// lesson 1 in the top pane and lesson 2 loaded for the bottom. The checks after Run read the
// settings written when the window went away.
TEST_F(ScenarioTest, FreshStartShowsLessonsOneAndTwoAndWritesTheSettings) {
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 1);
    // LessonsLoaded empties the lookup list, so any later call reports only loads made after this
    // one.
    const std::vector<int> loaded = LessonsLoaded();
    EXPECT_EQ(loaded, (std::vector<int>{1, 2}));
    EXPECT_NE(App.TopPane->Document, nullptr);
    EXPECT_NE(App.BottomPane->Document, nullptr);
    EXPECT_GT(App.TopPane->LineCount, 0);
    EXPECT_EQ(FakeWindows.PaintsSent, 1) << "shown and painted once";
    EXPECT_EQ(FakeMessageBox.Calls.size(), 0u);
  });
  // Run queues Exit after the action, so the program ends on its own and returns 0.
  EXPECT_EQ(Run(), 0);
  // Later tests that seed Flags start from this same stored default word and change only the bits
  // they test.
  EXPECT_EQ(Stored(u"Flags"), 0xD1140040);
  EXPECT_EQ(Stored(u"Lesson"), 1);
  EXPECT_EQ(Stored(u"LastPosition"), 0);
  EXPECT_EQ(Stored(u"BottomSection"), 12);
  EXPECT_EQ(Stored(u"BottomSectionLastPosition"), 0);
  // Stored gives -1 when the value is missing or is not 4 bytes long, so this checks that no font
  // size was written at all.
  EXPECT_EQ(Stored(u"FontSize"), -1) << "0 is not written";
  EXPECT_EQ(Stored(u"FontAsciiBase"), 1488);
  const FakeRegistryValue* bookmarks = FakeRegistryFind(SettingsKey, u"Bookmarks");
  ASSERT_NE(bookmarks, nullptr);
  // The value is written even with no bookmark set, as two zero bytes; compare the four bytes left
  // by one bookmark in BookmarkWithTheThreeAnswers.
  EXPECT_EQ(bookmarks->Data, (std::vector<uint8_t>{0, 0}));
  // The pane pointers in App are cleared when the window is destroyed, so they are null once Run
  // returns.
  EXPECT_EQ(App.TopPane, nullptr) << "the panes went with the window";
  EXPECT_EQ(FakeLogLines("PostQuit").size(), 1u);
  EXPECT_EQ(FakeLogLines("LoadAccelerators 3").size(), 1u);
}

TEST_F(ScenarioTest, VeryFirstStartHandsTheFontToBothPanes) {
  // The reset also clears the FontName that SetUp seeded, which makes this a very first start. The
  // reset drops the bundle too, so it is loaded again.
  FakeReset();
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->Font.LetterBase, 1488);
    EXPECT_EQ(App.BottomPane->Font.LetterBase, 1488);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(FakeRegistryFind(SettingsKey, u"FontName"), nullptr) << "an empty face is not written";
}

TEST_F(ScenarioTest, RestartComesBackToTheSameLessonAndPositions) {
  // First run: lesson 5, scrolled in both panes.
  SetSetting(u"Lesson", 5);
  // Two key presses and the scroll below move the active top pane down by three lines in total,
  // giving the stored LastPosition of 3.
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueue(MsgVerticalScroll, ScrollLineDown, 0, nullptr);
  // The bottom scroll bar exists only once the window has been made, so this step rewrites the
  // control of the next scripted message while the program runs.
  FakeQueueAction([] { FakeWindows.Script.front().Msg.Control = App.BottomScrollBar; });
  FakeQueue(MsgVerticalScroll, ScrollLineDown);
  Run();
  EXPECT_EQ(Stored(u"Lesson"), 5);
  EXPECT_EQ(Stored(u"LastPosition"), 3);
  EXPECT_EQ(Stored(u"BottomSectionLastPosition"), 1);

  // Second run on the same registry.
  FakeResetWindows();
  FakeResources.Lookups.clear();
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 5);
    EXPECT_EQ(App.TopPane->FirstVisible, 3);
    EXPECT_EQ(App.BottomPane->FirstVisible, 1);
    EXPECT_EQ(LessonsLoaded(), (std::vector<int>{5, 6}));
  });
  Run();
  EXPECT_EQ(Stored(u"LastPosition"), 3);
}

// Commands 110 and 109 are the Previous and Next Article buttons, and they move by two lessons.
// From 345, Next wraps to 1, and from 1, Previous wraps to 345. From 346, Next gives 1 and
// Previous gives 344. From 5 they give 7 and 3.
TEST_F(ScenarioTest, NextAndPreviousWrapAround) {
  const struct {
    uint32_t Stored;
    uint32_t Command;
    int Top;
  } cases[] = {{345, 109, 1}, {1, 110, 345}, {346, 109, 1}, {346, 110, 344}, {5, 109, 7}, {5, 110, 3}};
  for (const auto& c : cases) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    SetSetting(u"Lesson", c.Stored);
    // Drains the start-up loads, so the check after the command sees only the two lessons the
    // command loaded.
    FakeQueueAction([] { LessonsLoaded(); });
    FakeQueue(MsgCommand, c.Command);
    // Copied into a local so the lambda can capture a plain int.
    const int top = c.Top;
    FakeQueueAction([top] {
      EXPECT_EQ(App.Lesson, top);
      EXPECT_EQ(LessonsLoaded(), (std::vector<int>{top, top + 1}));
      EXPECT_EQ(App.TopPane->FirstVisible, 0);
    });
    Run();
    EXPECT_EQ(Stored(u"Lesson"), c.Top) << "from " << c.Stored;
  }
}

TEST_F(ScenarioTest, ArrowKeysStepArticles) {
  SetSetting(u"Lesson", 9);
  FakeQueue(MsgKeyDown, KeyRight);
  // KeyRight steps two lessons forward like Next, so 9 becomes 11. The two KeyLeft presses then
  // step back by four, to 7.
  FakeQueueAction([] { EXPECT_EQ(App.Lesson, 11); });
  FakeQueue(MsgKeyDown, KeyLeft);
  FakeQueue(MsgKeyDown, KeyLeft);
  FakeQueueAction([] { EXPECT_EQ(App.Lesson, 7); });
  // An unhandled key leaves the lesson at 7, which is also the stored value checked after Run.
  FakeQueue(MsgKeyDown, 0x41);  // any other key: nothing
  Run();
  EXPECT_EQ(Stored(u"Lesson"), 7);
}

TEST_F(ScenarioTest, PageDownMovesByThePagingField) {
  // Bits 20 to 22 of Flags select how far Page Down moves, and the loop tries all eight values.
  for (uint32_t field = 0; field < 8; ++field) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    // Clears the three paging bits of the default word and puts the field in their place; for
    // field 3 that ORs in 0x300000.
    SetSetting(u"Flags", (0xD1140040u & ~0x700000u) | (field << 20));
    FakeWindows.ClientWidth = 120;  // narrow: long enough to page
    // These are static because the captureless lambdas share them across the steps of the script.
    static int before, page;
    FakeQueueAction([] {
      before = App.TopPane->FirstVisible;
      const int painted = App.TopPane->PaintedLines;
      ASSERT_GT(painted, 2);
      const uint32_t f = (App.Flags >> 20) & 7;
      // Fields 2 and 4 page by half the lines the last paint drew, and every other field pages by
      // one line less than that. With 10 painted lines, that is 5 or 9.
      page = (f == 2 || f == 4) ? painted / 2 : painted - 1;
      // Makes sure the pane can scroll at least one page, so Page Down is not clipped at the end
      // and Page Up returns to the start.
      ASSERT_GE(App.TopPane->MaxFirstVisible, page) << "the lesson must be longer than a page";
    });
    FakeQueue(MsgKeyDown, KeyPageDown);
    FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, before + page); });
    FakeQueue(MsgKeyDown, KeyPageUp);
    FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, before); });
    Run();
  }
}

TEST_F(ScenarioTest, HomeEndUpDownOnTheActivePane) {
  // A narrow client wraps the lesson into more lines than fit, so End has somewhere to go.
  FakeWindows.ClientWidth = 120;
  FakeQueue(MsgKeyDown, KeyEnd);
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, App.TopPane->MaxFirstVisible); });
  FakeQueue(MsgKeyDown, KeyUp);
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, App.TopPane->MaxFirstVisible - 1); });
  FakeQueue(MsgKeyDown, KeyHome);
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, 0); });
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->FirstVisible, 1);
    EXPECT_EQ(App.BottomPane->FirstVisible, 0);
    // The scroll bar of the active pane follows its first visible line, while the bottom pane is
    // left alone.
    EXPECT_EQ(App.TopScrollBar->ScrollPos, 1);
  });
  Run();
}

TEST_F(ScenarioTest, HomeAndEndOnAShortPaneChangeAndPaintNothing) {
  // The client is large enough that the whole lesson fits, so End has nowhere to go and neither
  // key changes the position.
  FakeWindows.ClientWidth = 2000;
  FakeWindows.ClientHeight = 3000;
  static size_t drawn;
  FakeQueueAction([] {
    ASSERT_EQ(App.TopPane->MaxFirstVisible, 0) << "the whole text fits";
    drawn = FakeDrawing.Calls.size();
  });
  FakeQueue(MsgKeyDown, KeyEnd);
  FakeQueue(MsgKeyDown, KeyHome);
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->FirstVisible, 0);
    // An unchanged position triggers no drawing at all.
    EXPECT_EQ(FakeDrawing.Calls.size(), drawn);
  });
  Run();
}

TEST_F(ScenarioTest, EnterWithoutAPatternDoesNothing) {
  static size_t logged;
  FakeQueueAction([] { logged = FakeWindows.Log.size(); });
  FakeQueue(MsgKeyDown, KeyEnter);
  FakeQueueAction([] {
    // With no search pattern, Enter makes no window call, so the log keeps its length.
    EXPECT_EQ(FakeWindows.Log.size(), logged);
    EXPECT_EQ(App.TopPane->FirstVisible, 0);
  });
  Run();
}

TEST_F(ScenarioTest, TapsPageTheTappedPaneAndMakeItActive) {
  // A 4-pixel gutter lets a tap a few pixels above the top pane still count for it.
  SetGlobal(u"SurroundingGutter", 4);
  FakeWindows.ClientWidth = 120;
  static int page;
  // The tap points depend on the laid-out panes, so this action queues the rest of the script
  // while the program runs. Run(false) is used because an Exit queued by Run would sit ahead of
  // these steps.
  FakeQueueAction([] {
    const TextPane* top = App.TopPane;
    page = top->PaintedLines - 1;
    // A tap in the lower half pages forward by one line less than the last paint drew.
    FakeQueue(MsgStylusDown, 0, Point(top->Left + 5, top->Top + top->Height - 2));  // lower half: forward
    FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, page); });
    FakeQueue(MsgStylusDown, 0, Point(top->Left + 5, top->Top - 3));  // in the gutter above: back
    FakeQueueAction([] {
      EXPECT_EQ(App.TopPane->FirstVisible, 0);
      EXPECT_EQ(App.ActivePane, App.TopPane);
    });
    // The page is what the last paint drew, less one line.
    const TextPane* bottom = App.BottomPane;
    static int bottomPage;
    bottomPage = bottom->PaintedLines - 1;
    // Tapping the bottom pane makes it active, along with its scroll bar, and pages it forward.
    FakeQueue(MsgStylusDown, 0, Point(bottom->Left + 5, bottom->Top + bottom->Height - 1));
    FakeQueueAction([] {
      EXPECT_EQ(App.ActivePane, App.BottomPane);
      EXPECT_EQ(App.ActiveScrollBar, App.BottomScrollBar);
      EXPECT_EQ(App.BottomPane->FirstVisible, bottomPage);
      EXPECT_EQ(App.BottomScrollBar->ScrollPos, App.BottomPane->FirstVisible);
    });
    // Just below the bottom pane: outside both.
    FakeQueue(MsgStylusDown, 0, Point(bottom->Left + 5, bottom->Top + bottom->Height + 1));
    // The bottom pane keeps its position, so this tap reached neither pane.
    FakeQueueAction([] { EXPECT_EQ(App.BottomPane->FirstVisible, bottomPage); });
    // Keys now act on the commentary.
    FakeQueue(MsgKeyDown, KeyHome);
    // Home now acts on the active bottom pane only; the top pane stays where it was.
    FakeQueueAction([] {
      EXPECT_EQ(App.BottomPane->FirstVisible, 0);
      EXPECT_EQ(App.TopPane->FirstVisible, 0);
    });
    QueueExit();
  });
  Run(false);
}

TEST_F(ScenarioTest, HorizontalTapsAndTapPagingOff) {
  // Clearing this bit makes taps compare against the left and right halves of the pane.
  SetSetting(u"Flags", 0xD1140040u & ~0x10000000u);  // compare x, not y
  FakeWindows.ClientWidth = 120;
  FakeQueueAction([] {
    const TextPane* top = App.TopPane;
    static int page;
    page = top->PaintedLines - 1;
    FakeQueue(MsgStylusDown, 0, Point(top->Left + top->Width - 1, top->Top + 1));  // right half: forward
    FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, page); });
    FakeQueue(MsgStylusDown, 0, Point(top->Left + 1, top->Top + top->Height - 1));  // left half: back
    FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, 0); });
    // Tap paging is turned off while the program runs, so the next tap only moves the focus.
    FakeQueueAction([] { App.Flags &= ~FlagTapPages; });
    const TextPane* bottom = App.BottomPane;
    FakeQueue(MsgStylusDown, 0, Point(bottom->Left + 1, bottom->Top + bottom->Height - 1));
    FakeQueueAction([] {
      EXPECT_EQ(App.ActivePane, App.BottomPane) << "a tap still moves the focus";
      EXPECT_EQ(App.BottomPane->FirstVisible, 0);
    });
    // Keys still page the pane that the tap made active.
    FakeQueue(MsgKeyDown, KeyPageDown);
    FakeQueueAction([] {
      EXPECT_GT(App.BottomPane->FirstVisible, 0);
      EXPECT_EQ(App.TopPane->FirstVisible, 0);
    });
    QueueExit();
  });
  Run(false);
}

TEST_F(ScenarioTest, ScrollBarCodes) {
  FakeWindows.ClientWidth = 120;
  const struct {
    uint32_t Code;
    int From;
    int16_t Thumb;
    // The case list uses -1 and -2 because a page depends on PaintedLines, which is known only at
    // run time. Code 2 from 20 with 10 painted lines expects 11.
    int To;  // -1: PaintedLines - 1 further; -2: back by PaintedLines - 1
  } cases[] = {{0, 5, 0, 4}, {1, 5, 0, 6}, {2, 20, 0, -2}, {3, 5, 0, -1}, {4, 5, 9, 9},
               {5, 5, 2, 2},  {6, 5, 0, 0}, {7, 5, 0, 6},  {8, 5, 0, 5}};
  for (const auto& c : cases) {
    FakeQueueAction([c] {
      // Each case first places the top pane at From, so the cases do not depend on one another.
      App.TopPane->FirstVisible = static_cast<uint16_t>(c.From);
      const Window* bar = App.TopScrollBar;
      (void)bar;
    });
    // The code goes in the low 16 bits and the thumb in the high 16. Going through uint16_t keeps
    // the thumb from spilling into other bits.
    FakeQueue(MsgVerticalScroll, c.Code | (static_cast<uint32_t>(static_cast<uint16_t>(c.Thumb)) << 16), 0,
              nullptr);
    FakeQueueAction([c] {
      const int painted = App.TopPane->PaintedLines;
      const int expected = c.To == -1 ? c.From + painted - 1 : c.To == -2 ? c.From - painted + 1 : c.To;
      EXPECT_EQ(App.TopPane->FirstVisible, expected) << "code " << c.Code;
      // A message with a null control acts on the top pane and leaves it active.
      EXPECT_EQ(App.ActivePane, App.TopPane);
    });
  }
  // The bottom pane's bar acts on the bottom pane.
  FakeQueueAction([] {
    // The bottom scroll bar exists by the time this action runs, so it is passed directly.
    FakeQueue(MsgVerticalScroll, ScrollLineDown, 0, App.BottomScrollBar);
    FakeQueueAction([] {
      EXPECT_EQ(App.BottomPane->FirstVisible, 1);
      EXPECT_EQ(App.ActivePane, App.BottomPane);
      EXPECT_EQ(App.BottomScrollBar->ScrollPos, 1);
    });
    QueueExit();
  });
  Run(false);
}

TEST_F(ScenarioTest, BottomSectionChangesReLayOutAndMoveTheRadioCheck) {
  // Command 4xx selects bottom section xx: 412 is the default section 12, and 434 and 401 pick 34
  // and 1.
  FakeQueueAction([] { EXPECT_TRUE(IsMenuItemChecked(BottomSectionMenu(), 412)); });
  FakeQueue(MsgCommand, 434);
  FakeQueueAction([] {
    EXPECT_EQ(App.BottomSection, 34);
    // The top pane shrinks to make room for the larger bottom section within the fake client.
    EXPECT_EQ(App.TopPane->Height, 268 - 201 - 2);
    EXPECT_TRUE(IsMenuItemChecked(BottomSectionMenu(), 434));
    EXPECT_FALSE(IsMenuItemChecked(BottomSectionMenu(), 412));
  });
  static size_t drawn;
  FakeQueueAction([] { drawn = FakeDrawing.Calls.size(); });
  FakeQueue(MsgCommand, 434);
  // Choosing the section already shown does not lay out or paint again.
  FakeQueueAction([] { EXPECT_EQ(FakeDrawing.Calls.size(), drawn) << "the same size does nothing"; });
  FakeQueue(MsgCommand, 401);
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->Height, 268 - 2); });
  Run();
  // Only the last section chosen, 1, is saved.
  EXPECT_EQ(Stored(u"BottomSection"), 1);
}

TEST_F(ScenarioTest, ReverseTogglesTheFlagAndTheCheck) {
  // The run starts with the reverse bit set on top of the default word.
  SetSetting(u"Flags", 0xD1140040u | FlagReverse);
  FakeQueueAction([] { EXPECT_TRUE(IsMenuItemChecked(MainMenu(), 122)); });
  FakeQueue(MsgCommand, 122);
  FakeQueueAction([] {
    EXPECT_EQ(App.Flags & FlagReverse, 0u);
    EXPECT_FALSE(IsMenuItemChecked(MainMenu(), 122));
  });
  FakeQueue(MsgCommand, 122);
  FakeQueue(MsgCommand, 122);
  // Three toggles leave the bit cleared, so the saved word is the plain default.
  Run();
  EXPECT_EQ(Stored(u"Flags"), 0xD1140040);
}

TEST_F(ScenarioTest, BookmarkWithTheThreeAnswers) {
  SetSetting(u"Lesson", 33);
  // Command 123 adds a bookmark for lesson 33 without asking.
  FakeQueue(MsgCommand, 123);  // added, no question
  FakeQueueAction([] {
    EXPECT_TRUE(IsMenuItemChecked(MainMenu(), 123));
    EXPECT_EQ(FakeMessageBox.Calls.size(), 0u);
    // The fake message box gives these answers in order, one for each question.
    FakeMessageBox.Answers = {AnswerNo, AnswerYes, AnswerCancel};
  });
  FakeQueue(MsgCommand, 123);  // No: kept
  FakeQueueAction([] {
    EXPECT_TRUE(IsMenuItemChecked(MainMenu(), 123));
    ASSERT_EQ(FakeMessageBox.Calls.size(), 1u);
    EXPECT_EQ(FakeMessageBox.Calls[0].Text, u"Remove Bookmark?\n\nCancel - Don't ask again");
  });
  FakeQueue(MsgCommand, 123);  // Yes: removed
  FakeQueueAction([] { EXPECT_FALSE(IsMenuItemChecked(MainMenu(), 123)); });
  FakeQueue(MsgCommand, 123);  // added again
  // Cancel removes the bookmark and turns the question off. After that, adding and removing ask
  // nothing, so three questions are asked in all.
  FakeQueue(MsgCommand, 123);  // Cancel: removed, no more questions
  FakeQueue(MsgCommand, 123);
  FakeQueue(MsgCommand, 123);  // removed without asking
  FakeQueueAction([] {
    EXPECT_EQ(FakeMessageBox.Calls.size(), 3u);
    EXPECT_FALSE(IsMenuItemChecked(MainMenu(), 123));
  });
  // Adds lesson 33 once more. The two key presses then check that the menu mark follows the lesson
  // shown.
  FakeQueue(MsgCommand, 123);
  FakeQueue(MsgKeyDown, KeyRight);
  FakeQueueAction([] { EXPECT_FALSE(IsMenuItemChecked(MainMenu(), 123)) << "lesson 35 is not bookmarked"; });
  FakeQueue(MsgKeyDown, KeyLeft);
  FakeQueueAction([] { EXPECT_TRUE(IsMenuItemChecked(MainMenu(), 123)); });
  Run();
  const FakeRegistryValue* bookmarks = FakeRegistryFind(SettingsKey, u"Bookmarks");
  ASSERT_NE(bookmarks, nullptr);
  // One bookmark, lesson 33, is saved as four bytes.
  EXPECT_EQ(bookmarks->Data, (std::vector<uint8_t>{33, 0, 0, 0}));
}

TEST_F(ScenarioTest, EveryCloseRequestSavesLikeExit) {
  const struct {
    uint32_t Kind;
    uint32_t Word;
    bool Closes;
  } cases[] = {{MsgCommand, 40005, true},         {MsgCloseRequest, 0, true},
               {MsgPositionChanged, 0x10010, true}, {MsgClose, 0, true},
               {MsgPositionChanged, 0x10, false},   {MsgPositionChanged, 0x10000, false}};
  for (const auto& c : cases) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    SetSetting(u"Lesson", 7);
    // Moves from lesson 7 to 9, so the stored lesson shows whether the close saved anything.
    FakeQueue(MsgKeyDown, KeyRight);
    FakeQueue(c.Kind, c.Word);
    // No Exit is queued, so only the case's message can end the program. Otherwise the script runs
    // out with the window still open, and CloseLeftovers closes it.
    EXPECT_EQ(Run(false), 0);
    EXPECT_EQ(Stored(u"Lesson"), c.Closes ? 9 : 7) << "message " << c.Kind << " " << c.Word;
    EXPECT_EQ(FakeLogLines("PostQuit 0").size(), c.Closes ? 1u : 0u);
    if (c.Closes) {
      EXPECT_EQ(FakeMainWindow(), nullptr);
    }
    CloseLeftovers();
  }
}

TEST_F(ScenarioTest, UnknownCommandsGoToDefaultHandling) {
  FakeQueue(MsgCommand, 4242);
  FakeQueue(MsgCommand, 119);  // handled
  FakeQueueAction([] {
    // The unknown command 4242 reaches default handling, while 119, which the program handles,
    // does not.
    EXPECT_EQ(FakeLogLines("DefaultHandling 12 4242").size(), 1u);
    EXPECT_EQ(FakeLogLines("DefaultHandling 12 119").size(), 0u);
  });
  Run();
}

TEST_F(ScenarioTest, MissingLessonIsReportedAndNavigationKeepsThePanes) {
  SetSetting(u"Lesson", 345);
  // Removing resources 1001 and 1346 takes away lessons 1 and 346, the commentary for lesson 345
  // and the target of Next from 345.
  FakeResources.Entries.erase(
      std::remove_if(FakeResources.Entries.begin(), FakeResources.Entries.end(),
                     [](const FakeResourceEntry& e) { return e.Id == 1001 || e.Id == 1346; }),
      FakeResources.Entries.end());
  static const uint8_t* document;
  FakeQueueAction([] {
    // The missing commentary raises a single error box, and the article still loads.
    ASSERT_EQ(FakeMessageBox.Calls.size(), 1u) << "the commentary 346 is missing";
    EXPECT_EQ(FakeMessageBox.Calls[0].Text, u"Resource not found");
    EXPECT_EQ(FakeMessageBox.Calls[0].Caption, u"Error");
    EXPECT_EQ(FakeMessageBox.Calls[0].Flags, static_cast<unsigned>(BoxIconExclamation));
    EXPECT_NE(App.TopPane->Document, nullptr) << "the article is shown all the same";
    document = App.TopPane->Document;
  });
  // Next from 345 wraps to lesson 1, which is also missing. The lesson and document stay as they
  // were, and no second box appears.
  FakeQueue(MsgCommand, 109);  // lesson 1 is missing too: nothing changes
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 345);
    EXPECT_EQ(App.TopPane->Document, document);
    EXPECT_EQ(FakeMessageBox.Calls.size(), 1u);
  });
  Run();
  EXPECT_EQ(Stored(u"Lesson"), 345);
}

TEST_F(ScenarioTest, StoredNumbersAtAndPastTheirEndsStartAndRunSafely) {
  // Every number the program reads, edited to a value at or past the ends of
  // its range: the program starts (the very first start too, with its font
  // chooser), lays out, pages, changes the bottom section and saves, without
  // an overflow (the sanitizer build stops at one) and with every size it
  // takes from the store within bounds.
  const struct {
    const char16_t* key;
    const char16_t* name;
  } numbers[] = {
      {SettingsKey, u"FontSize"},      {SettingsKey, u"FontAsciiBase"},
      {SettingsKey, u"LastPosition"},  {SettingsKey, u"Flags"},
      {SettingsKey, u"Lesson"},        {SettingsKey, u"BottomSection"},
      {SettingsKey, u"BottomSectionLastPosition"},
      {GlobalKey, u"IgnoreActivate"},  {GlobalKey, u"FullScreen"},
      {GlobalKey, u"AllowSipInHebrewSearch"}, {GlobalKey, u"MenuBarOnBottom"},
      {GlobalKey, u"SurroundingGutter"},
  };
  // The values sit at or just past the ends of signed and unsigned 32-bit and 16-bit ranges, and
  // near the gutter limit.
  const uint32_t values[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 100000, 1001, 31767, 0xFFFF};
  for (const auto& number : numbers) {
    for (const uint32_t value : values) {
      // With firstStart, FontName is not seeded, which takes the very-first-start path.
      for (const bool firstStart : {false, true}) {
        // The names are ASCII, so narrowing each char16_t to char gives a readable trace.
        SCOPED_TRACE(std::string(number.name, number.name + std::char_traits<char16_t>::length(number.name)) +
                     " = " + std::to_string(value) + (firstStart ? ", first start" : ""));
        FakeReset();
        ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
        if (!firstStart) FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
        FakeRegistrySeedNumber(number.key, number.name, value);
        FakeQueueAction([] {
          EXPECT_GE(App.font.Size, 0);
          EXPECT_LE(App.font.Size, MaxFontSize);
          EXPECT_GE(App.Gutter, 0);
          EXPECT_LE(App.Gutter, MaxGutter);
          ASSERT_NE(App.MainWindow, nullptr);
          // Resizing twice lays the panes out again at two sizes with the stored values in force.
          FakeResizeClient(App.MainWindow, 240, 320);
          FakeResizeClient(App.MainWindow, 480, 640);
        });
        for (uint32_t key : {KeyPageDown, KeyEnd, KeyHome, KeyUp, KeyDown, KeyRight, KeyLeft})
          FakeQueue(MsgKeyDown, key);
        // One tap lands high in the client and one low, to reach both panes.
        FakeQueue(MsgStylusDown, 0, Point(100, 60));
        FakeQueue(MsgStylusDown, 0, Point(100, 600));
        FakeQueue(MsgCommand, 434);
        FakeQueue(MsgCommand, 122);
        FakeQueue(MsgCommand, 401);
        FakeQueueAction([] {
          for (TextPane* pane : {App.TopPane, App.BottomPane}) {
            if (pane && pane->Document) {
              // However the stored position was edited, the first visible line never passes the
              // pane's line count.
              EXPECT_LE(pane->FirstVisible, pane->DisplayLines);
            }
          }
        });
        EXPECT_EQ(Run(), 0);
        CloseLeftovers();
      }
    }
  }
}
