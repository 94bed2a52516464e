// SPDX-License-Identifier: MIT
// The Choose Section dialog on the fake platform (client area 240 x 320, a
// scroll bar 13 wide): opening, results, keys, its scroll bar, size changes.
#include <functional>

#include "index/bookmarks_group.h"
#include "index/choose_section.h"
#include "index_fixture.h"

namespace {

using Step = std::function<void(Window*)>;

// Every test runs the real ChooseSection over the sample content bundle. The steps queued in
// FakeDialogs.Script are each handed the dialog window while ChooseSection is still running.
class ChooseSectionTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    App.font.LetterBase = 97;
    // A fatal failure here skips the test body. Every expectation below relies on the bundle's
    // index, such as the 11 visible lines at lesson 1.
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  }
  void TearDown() override {
    // WithoutTheIndexOnlyTheBookmarksShow allocates a bookmark list. It is freed and the pointer
    // cleared here so that the next test starts with none.
    MemFree(App.BookmarkList);
    App.BookmarkList = nullptr;
    IndexTest::TearDown();
  }
  // Steps must be queued before the call, because the dialog opens and ends inside ChooseSection.
  // The return value is the lesson chosen: the current one on OK, 0 on Cancel.
  uint16_t Run(uint16_t lesson, std::vector<Step> steps) {
    for (Step& step : steps) FakeDialogs.Script.push_back(std::move(step));
    return ChooseSection(nullptr, lesson, &App.font);
  }
  // The pointer is set only while the dialog is open. OpensOnTheIndex checks that it is null again
  // afterwards.
  static IndexView* View() { return ChooseSectionDialog.View; }
  // A point on the text of the visible line with key (the view as scrolled now).
  static std::pair<int, int> PointOn(uint16_t key) {
    // Starts at the view's top and at the first line shown after scrolling, so lines scrolled away
    // add no height.
    IndexView* v = View();
    int y = v->Top;
    for (const IndexLine* l = FirstShownLine(v); l->LineFlags; ++l) {
      // Hidden lines take no room, so they add nothing to y.
      if (!(l->LineFlags & LineVisible)) continue;
      // One pixel inside the line's top-left corner. Example: at lesson 1, unscrolled, Leaf(1)
      // follows a 20-pixel header, so y is Top + 21.
      if (l->Key == key) return {l->X + 1, y + 1};
      y += l->Height;
    }
    // The failure is non-fatal, and (0, 0) is still returned for the caller to tap.
    ADD_FAILURE() << "no visible line " << key;
    return {0, 0};
  }
  static void Tap(Window* dialog, uint16_t key) {
    const auto [x, y] = PointOn(key);
    FakeTapDialog(dialog, x, y);
  }
  static void Scroll(Window* dialog, uint32_t code, int position = 0) {
    // The scroll code goes in the low 16 bits and the thumb position in the high 16.
    // ScrollThumbReleased at 3 sends the code ORed with 0x30000.
    FakeDialogMessage(dialog, MsgVerticalScroll, code | (static_cast<uint32_t>(position) << 16));
  }
  // The view's position and the dialog's scroll bar agree.
  static void ExpectPosition(Window* dialog, uint16_t first, uint16_t max) {
    // Both sides are checked, so moving the view without updating the bar, or the reverse, fails
    // here.
    EXPECT_EQ(View()->FirstVisible, first);
    EXPECT_EQ(dialog->ScrollPos, first);
    EXPECT_EQ(dialog->ScrollMin, 0);
    EXPECT_EQ(dialog->ScrollMax, max);
  }
  static size_t LogIndex(const std::string& line) {
    const auto& log = FakeWindows.Log;
    // Scans from the end, so the latest matching entry is found. A missing line yields log.size(),
    // so an EXPECT_LT whose left side is missing always fails.
    for (size_t i = log.size(); i-- > 0;) {
      if (log[i] == line) return i;
    }
    return log.size();
  }
};

TEST_F(ChooseSectionTest, OpensOnTheIndexWithTheCurrentLessonRevealed) {
  // At lesson 1 the shipped index shows 11 lines. They all fit in 320 pixels, so the scroll range
  // is 0..0.
  const uint16_t result = Run(1, {[&](Window* dialog) {
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(dialog->Title, u"Choose Section");
    EXPECT_EQ(View()->Width, 240 - 13) << "the client area less a scroll bar";
    EXPECT_EQ(View()->Height, 320);
    EXPECT_EQ(View()->VisibleCount, 11);
    EXPECT_TRUE(dialog->OwnScrollBar);
    ExpectPosition(dialog, 0, 0);
    // The shell's set-up comes last, after the view is laid out and the bar set.
    EXPECT_LT(LogIndex("GetWindowSurface dialog118"), LogIndex("SetWindowScrollBar dialog118 0..0 0"));
    EXPECT_LT(LogIndex("SetWindowScrollBar dialog118 0..0 0"), LogIndex("ShellInitDialog dialog118 0x1F"));

    // Drawn afresh: the background erased white, a repaint asked for, the tree painted.
    FakeDrawing.Calls.clear();
    // The 227 in the fill is the 240-pixel client width less the 13-pixel bar.
    FakePaintDialog(dialog);
    const auto fills = FakeCallsOf(FakeFillBox);
    ASSERT_GE(fills.size(), 1u);
    EXPECT_EQ(fills[0].Box.Right, 227);
    EXPECT_EQ(fills[0].Box.Bottom, 320);
    EXPECT_EQ(fills[0].BrushColour, 0xFFFFFFu);
    EXPECT_EQ(FakeLogLines("RequestRepaint dialog118 0,0,227,320 0").size(), 1u);
    EXPECT_EQ(DrawnTexts().size(), 11u);
    EXPECT_EQ(FakeLogLines("DefaultHandling 5").size(), 1u) << "the paint cycle is completed";
    // Command 1 with nothing tapped returns the lesson the dialog opened on, here 1.
    FakeUserCommand(dialog, 1);
  }});
  EXPECT_EQ(result, 1);
  // Closing releases the surface once, clears the dialog's view pointer and leaves no dialog open.
  EXPECT_EQ(FakeLogLines("ReleaseWindowSurface dialog118").size(), 1u);
  EXPECT_EQ(ChooseSectionDialog.View, nullptr);
  EXPECT_EQ(FakeDialogs.LeftOpen, 0);
}

TEST_F(ChooseSectionTest, Results) {
  // Each case runs at lesson 7. The log is cleared first, so exactly one EndDialog line, from that
  // run alone, is compared.
  const struct {
    const char* name;
    Step step;
    uint16_t result;
    std::string end;
  } cases[] = {
      {"OK keeps the current lesson", [](Window* d) { FakeUserCommand(d, 1); }, 7, "EndDialog 118 1"},
      {"Cancel", [](Window* d) { FakeUserCommand(d, 2); }, 0, "EndDialog 118 2"},
      {"a leaf", [](Window* d) { Tap(d, Leaf(9)); }, 9, "EndDialog 118 1"},
      {"a header, then OK",
       [](Window* d) {
         // A tap on a header opens or closes it instead of ending the dialog. This one adds 20
         // lines, and OK still returns lesson 7.
         Tap(d, Group(0x3FFD));
         EXPECT_EQ(View()->VisibleCount, 11 + 20);
         FakeUserCommand(d, 1);
       },
       7, "EndDialog 118 1"},
      {"below the lines, then the window closed", [](Window* d) { FakeTapDialog(d, 5, 319); }, 0,
       "EndDialog 118 2"},
  };
  // In the last case the tap at y 319 falls below the lines. That run ends with code 2 and returns
  // 0, like Cancel.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindows.Log.clear();
    EXPECT_EQ(Run(7, {c.step}), c.result);
    EXPECT_EQ(FakeLogLines("EndDialog"), std::vector<std::string>{c.end});
  }
}

TEST_F(ChooseSectionTest, KeysMoveOneLineAndTheScrollBarPagesByThePaintedLines) {
  Run(1, {[&](Window* dialog) {
    // 100 pixels high: five of the eleven lines fit, the last page starts at 6.
    FakeResizeDialog(dialog, 240, 100);
    // 100 pixels hold five of the 11 lines, so the last page starts at 11 - 5 = 6.
    ExpectPosition(dialog, 0, 6);
    const struct {
      uint32_t key;
      uint16_t first;
    } keys[] = {{KeyDown, 1}, {KeyPageDown, 2}, {KeyPageUp, 1}, {KeyUp, 0}, {KeyUp, 0}, {KeyHome, 0}};
    // Every key moves one line at most. PageDown goes 1 to 2, PageUp 2 to 1, and Up stops at 0.
    for (const auto& k : keys) {
      SCOPED_TRACE(k.key);
      FakeDialogMessage(dialog, MsgKeyDown, k.key);
      ExpectPosition(dialog, k.first, 6);
    }
    const struct {
      uint32_t code;
      int position;
      uint16_t first;
    } scrolls[] = {
        {ScrollPageDown, 0, 5},  // five lines were painted
        {ScrollPageDown, 0, 6},  // no further than the last page
        {ScrollPageUp, 0, 1},
        {ScrollToBottom, 0, 2},  // one line, as line down
        {ScrollToTop, 0, 0},
        {ScrollLineDown, 0, 1},
        {ScrollLineUp, 0, 0},
        {ScrollThumbDragged, 4, 4},
        {ScrollThumbReleased, 3, 3},
        {8, 0, 3},  // end of scroll
    };
    // A page is PaintedLines (5), clamped at 6. ToBottom acts as a line down (1 to 2). Dragging
    // and releasing the thumb both set the position. Code 8 leaves it at 3.
    for (const auto& s : scrolls) {
      SCOPED_TRACE(s.code);
      Scroll(dialog, s.code, s.position);
      ExpectPosition(dialog, s.first, 6);
    }
    // Each scroll message, including the end-of-scroll code, is passed on once, giving one log
    // line per table entry.
    EXPECT_EQ(FakeLogLines("DefaultHandling 13").size(), std::size(scrolls));
    FakeUserCommand(dialog, 2);
  }});
}

TEST_F(ChooseSectionTest, WhenEverythingFitsNothingScrolls) {
  // With a range of 0..0, each key, scroll and thumb position, even a thumb at 3, leaves the view
  // at 0.
  Run(1, {[&](Window* dialog) {
    for (uint32_t key : {KeyDown, KeyPageDown, KeyUp}) FakeDialogMessage(dialog, MsgKeyDown, key);
    for (uint32_t code : {ScrollLineDown, ScrollPageDown, ScrollToBottom, ScrollPageUp}) Scroll(dialog, code);
    Scroll(dialog, ScrollThumbReleased, 3);
    ExpectPosition(dialog, 0, 0);
    FakeUserCommand(dialog, 2);
  }});
}

TEST_F(ChooseSectionTest, ASizeChangeKeepsTheOpenGroupsAndThePosition) {
  Run(1, {[&](Window* dialog) {
    // Shrinking first creates a scroll range, so the thumb position 3 can be kept.
    FakeResizeDialog(dialog, 240, 100);
    Tap(dialog, Group(0x3FFC));
    Scroll(dialog, ScrollThumbReleased, 3);
    // Keys are collected over all lines, not just from FirstVisible. The opened group adds 19
    // visible lines.
    const std::vector<uint16_t> open = [] {
      std::vector<uint16_t> keys;
      for (const IndexLine* l = View()->Lines; l->LineFlags; ++l) {
        if (l->LineFlags & LineVisible) keys.push_back(l->Key);
      }
      return keys;
    }();
    EXPECT_EQ(open.size(), 11u + 19u);

    // The layout is rebuilt at the new size. The test checks that the visible set, the group's
    // open flag and FirstVisible 3 carry over.
    FakeResizeDialog(dialog, 200, 150);
    EXPECT_EQ(View()->Width, 200) << "the width the size notice reports";
    // The dialog's client rectangle loses the bar's 13 pixels, while the view keeps the reported
    // width.
    EXPECT_EQ(ChooseSectionDialog.ClientRect.Right, 200 - 13);
    std::vector<uint16_t> after;
    for (const IndexLine* l = View()->Lines; l->LineFlags; ++l) {
      if (l->LineFlags & LineVisible) after.push_back(l->Key);
    }
    EXPECT_EQ(after, open);
    int groups = 0;
    // A header wrapped onto two lines would count twice here, so exactly one line must carry this
    // key.
    for (const IndexLine* l = View()->Lines; l->LineFlags; ++l) {
      if (l->Key == Group(0x3FFC)) {
        ++groups;
        EXPECT_TRUE(l->LineFlags & LineExpanded);
      }
    }
    EXPECT_EQ(groups, 1) << "the group opened before the resize is in the new layout";
    EXPECT_EQ(View()->FirstVisible, 3);

    // Everything fits now: back to the top.
    FakeResizeDialog(dialog, 240, 1000);
    // At 1000 pixels all 30 visible lines fit. The range collapses to 0..0 and the position is
    // pulled back to 0.
    ExpectPosition(dialog, 0, 0);
    FakeUserCommand(dialog, 2);
  }});
}

TEST_F(ChooseSectionTest, WithoutTheIndexOnlyTheBookmarksShow) {
  // With the resources reset, only the bookmark list below gives the dialog content.
  FakeResetResources();
  // One bookmark, lesson 5, followed by a 0 terminator, with BookmarkCount set to match.
  App.BookmarkList = static_cast<uint16_t*>(MemAlloc(2 * sizeof(uint16_t)));
  App.BookmarkList[0] = 5;
  App.BookmarkList[1] = 0;
  App.BookmarkCount = 1;
  EXPECT_EQ(Run(5, {[&](Window* dialog) {
              ASSERT_NE(View()->Document, nullptr);
              EXPECT_EQ(View()->LineCount, 1) << "the heading alone";
              // Tapping the heading's row near the right edge leaves it closed.
              FakeTapDialog(dialog, 226, 5);
              EXPECT_FALSE(View()->Lines[0].LineFlags & LineExpanded);
              FakeUserCommand(dialog, 1);
            }}),
            5);
  // No bookmarks either: an empty dialog; a tap does nothing.
  MemFree(App.BookmarkList);
  App.BookmarkList = nullptr;
  App.BookmarkCount = 0;
  // The document is null, a tap returns 0, painting must not fail, and OK returns the current
  // lesson 5.
  EXPECT_EQ(Run(5, {[&](Window* dialog) {
              EXPECT_EQ(View()->Document, nullptr);
              EXPECT_EQ(FakeTapDialog(dialog, 100, 10), 0);
              FakePaintDialog(dialog);
              FakeUserCommand(dialog, 1);
            }}),
            5);
}

TEST_F(ChooseSectionTest, ActivationHidesTheTaskBarInFullScreen) {
  // A foreign window of class HHTaskBar stands for the task bar. Deactivating the dialog shows it,
  // and activating hides it again.
  App.TaskBar = FakeAddForeignWindow(u"HHTaskBar", u"", nullptr);
  Run(1, {[&](Window* dialog) {
    FakeDialogMessage(dialog, MsgActivate, ActivateOff);
    EXPECT_TRUE(App.TaskBar->Visible);
    FakeDialogMessage(dialog, MsgActivate, ActivateOn);
    EXPECT_FALSE(App.TaskBar->Visible);
    FakeUserCommand(dialog, 2);
  }});
}

}  // namespace
