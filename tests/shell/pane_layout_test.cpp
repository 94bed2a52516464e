// SPDX-License-Identifier: MIT
#include "fake/fake.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/pane_layout.h"
#include "shell_fixture.h"

namespace {

// One drawn rectangle with its pen and brush colours, as the fake records it.
struct Box {
  Rect R;
  Colour Pen;
  Colour Brush;
};

// Keeps the fake's call order, so the first box is the one painted first.
std::vector<Box> BoxesDrawn() {
  std::vector<Box> out;
  for (const FakeDrawCall& call : FakeCallsOf(FakeDrawBox)) out.push_back({call.Box, call.PenColour, call.BrushColour});
  return out;
}

// Checks each edge separately, so a failure names the edge that is off.
void ExpectRect(const Rect& r, int left, int top, int right, int bottom) {
  EXPECT_EQ(r.Left, left);
  EXPECT_EQ(r.Top, top);
  EXPECT_EQ(r.Right, right);
  EXPECT_EQ(r.Bottom, bottom);
}

}  // namespace

using PaneLayoutTest = ShellTest;

// Client area 240 x 294, bar 26 high at the bottom, gutter 4, scroll bars 13
// wide, half the height for the commentary.
TEST_F(PaneLayoutTest, WorkedExampleGivesTheStatedPlaces) {
  // Worked numbers: H = 294 - 26 - 2 * 4 = 260 and b = 260 / 2 = 130, so the top pane is 130 - 2 =
  // 128 high. It is 240 - 2 * 4 - 13 = 219 wide, and both scroll bars start at 240 - 13 = 227.
  SetGlobal(u"MenuBarOnBottom", 1);
  SetGlobal(u"SurroundingGutter", 4);
  FakeQueueAction([] {
    const TextPane* top = App.TopPane;
    const TextPane* bottom = App.BottomPane;
    EXPECT_EQ(App.MenuBarHeight, 26);
    EXPECT_EQ(top->Left, 4);
    EXPECT_EQ(top->Top, 4);
    EXPECT_EQ(top->Width, 219);
    EXPECT_EQ(top->Height, 128);
    ExpectRect(App.BottomRect, 4, 135, 223, 260);
    EXPECT_EQ(bottom->Left, 4);
    EXPECT_EQ(bottom->Top, 137);
    EXPECT_EQ(bottom->Width, 219);
    EXPECT_EQ(bottom->Height, 129);
    ExpectRect(GetWindowRect(App.TopScrollBar), 227, -2, 240, 132);
    ExpectRect(GetWindowRect(App.BottomScrollBar), 227, 133, 240, 268);

    // The repaint of the first show drew the pale section and the red separator.
    const std::vector<Box> boxes = BoxesDrawn();
    ASSERT_GE(boxes.size(), 2u);
    // The pale section box covers the commentary from the separator down to the bar, and it is
    // drawn before the separator.
    ExpectRect(boxes[0].R, 0, 133, 227, 268);
    EXPECT_EQ(boxes[0].Pen, 0xFFFFEEu);
    EXPECT_EQ(boxes[0].Brush, 0xFFFFEEu);
    ExpectRect(boxes[1].R, 0, 132, 240, 133);
    EXPECT_EQ(boxes[1].Pen, 0x0000FFu);
    EXPECT_EQ(FakeDrawing.MisusedObjects, 0);
  });
  EXPECT_EQ(Run(), 0);
}

// A two-digit code is read as tens over units of the height: 34 gives 300 * 3 / 4 = 225. The code
// 1 gives 0. Any other code, such as 20, 0 or -7, gives half.
TEST_F(PaneLayoutTest, BottomSectionHeightFollowsTheCode) {
  const struct {
    int Code, H, Bottom;
  } cases[] = {{12, 300, 150}, {34, 300, 225}, {13, 300, 100}, {14, 300, 75}, {23, 300, 200}, {1, 300, 0},
               {20, 300, 150}, {0, 300, 150}, {-7, 300, 150}};
  for (const auto& c : cases) {
    App.BottomSection = c.Code;
    EXPECT_EQ(BottomSectionHeight(c.H), c.Bottom) << "code " << c.Code;
  }
}

TEST_F(PaneLayoutTest, CodesSplitTheHeightAndAnInvalidCodeIsAHalf) {
  // Command bar at the top (26), no gutter: H = 294 - 26 = 268.
  const struct {
    uint32_t Stored;
    int TopHeight;
    int Saved;
  } cases[] = {{12, 268 - 134 - 2, 12}, {34, 268 - 201 - 2, 34}, {1, 268 - 2, 1}, {50, 268 - 134 - 2, 12}};
  for (const auto& c : cases) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    SetSetting(u"BottomSection", c.Stored);
    const int expected = c.TopHeight;
    FakeQueueAction([expected] {
      EXPECT_EQ(App.TopPane->Top, 26);
      EXPECT_EQ(App.TopPane->Height, expected);
      // The checked menu item is 400 plus the code in use, so an invalid stored code shows as 12.
      EXPECT_TRUE(IsMenuItemChecked(BottomSectionMenu(), static_cast<uint16_t>(400 + App.BottomSection)));
    });
    Run();
    EXPECT_EQ(Stored(u"BottomSection"), c.Saved) << "stored " << c.Stored;
  }
}

TEST_F(PaneLayoutTest, NoBottomSectionLeavesThePaneOutOfSight) {
  SetSetting(u"BottomSection", 1);
  SetGlobal(u"MenuBarOnBottom", 1);
  SetGlobal(u"SurroundingGutter", 4);
  FakeQueueAction([] {
    // H = 260, b = 0: the top pane takes H - 2, the pale strip is gutter + 1 high.
    EXPECT_EQ(App.TopPane->Height, 258);
    // The strip starts one pixel below the gutter and H: 4 + 260 + 1 = 265.
    EXPECT_EQ(App.BottomRect.Top, 4 + 260 + 1);
    EXPECT_EQ(App.BottomPane->Height, 0) << "the refused height keeps the size it had";
    EXPECT_EQ(GetWindowRect(App.BottomScrollBar).Top, App.BottomRect.Top - 2);
    const std::vector<FakeDrawCall> boxes = FakeCallsOf(FakeDrawBox);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Box.Bottom - boxes[0].Box.Top, 4 + 1);
  });
  Run();
}

TEST_F(PaneLayoutTest, GutterZeroAndASmallClient) {
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->Left, 0);
    EXPECT_EQ(App.TopPane->Top, 26);
    // With no gutter, the separator's rectangle starts three pixels below the top pane's bottom
    // edge.
    EXPECT_EQ(App.BottomRect.Top - 3, App.TopPane->Top + App.TopPane->Height) << "separator right under the top pane";
  });
  Run();

  // A client not larger than twice the gutter in a direction takes no margin there.
  FakeReset();
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
  SetGlobal(u"SurroundingGutter", 30);
  FakeWindows.ClientWidth = 60;
  FakeWindows.ClientHeight = 400;
  FakeQueueAction([] {
    // Width 60 is not above 2 * 30, so no side margin. Height 400 is above it, so the pane starts
    // 30 below the 26-pixel bar.
    EXPECT_EQ(App.TopPane->Left, 0) << "60 is not above 2 x 30";
    EXPECT_EQ(App.TopPane->Top, 26 + 30);
  });
  Run();
}

TEST_F(PaneLayoutTest, SameSizeTwiceKeepsAHighlight) {
  FakeQueueAction([] {
    App.TopPane->HighlightStart = 10;
    App.TopPane->HighlightEnd = 14;
    // A resize to the same client size must neither move any window nor clear the highlight.
    const size_t moves = FakeLogLines("MoveWindow").size();
    FakeResizeClient(App.MainWindow, 240, 294);
    EXPECT_EQ(App.TopPane->HighlightEnd, 14);
    EXPECT_EQ(FakeLogLines("MoveWindow").size(), moves);
    FakeResizeClient(App.MainWindow, 480, 640);
    EXPECT_EQ(App.TopPane->HighlightEnd, 0) << "a real change lays out again";
    EXPECT_EQ(App.TopPane->Width, 480 - 13);

    // Bar on top, no gutter: heights 269 and 270 both leave the top pane 133
    // high, but the commentary grows by one row.
    FakeResizeClient(App.MainWindow, 480, 26 + 269);
    ASSERT_EQ(App.TopPane->Height, 133);
    FakeResizeClient(App.MainWindow, 480, 26 + 270);
    EXPECT_EQ(App.TopPane->Height, 133);
    EXPECT_EQ(App.BottomRect.Bottom, 26 + 270);
    EXPECT_EQ(App.BottomPane->Height, 135 - 1);
    EXPECT_EQ(GetWindowRect(App.BottomScrollBar).Bottom, 26 + 270);
  });
  Run();
}

TEST_F(PaneLayoutTest, ScrollBarsFollowThePanesOnlyWithTheFlag) {
  FakeQueueAction([] {
    EXPECT_EQ(App.TopScrollBar->ScrollMax, App.TopPane->MaxFirstVisible);
    EXPECT_EQ(App.BottomScrollBar->ScrollMax, App.BottomPane->MaxFirstVisible);
  });
  FakeQueue(MsgKeyDown, KeyPageDown);
  FakeQueueAction([] { EXPECT_EQ(App.TopScrollBar->ScrollPos, App.TopPane->FirstVisible); });
  Run();

  FakeReset();
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
  // The stored flags with bits 0xC0 cleared: scrolling still moves the pane, but neither scroll
  // bar is ever set.
  SetSetting(u"Flags", 0xD1140040u & ~0xC0u);
  FakeQueue(MsgKeyDown, KeyPageDown);
  FakeQueue(MsgVerticalScroll, ScrollLineDown);
  FakeQueueAction([] {
    EXPECT_GT(App.TopPane->FirstVisible, 0);
    EXPECT_EQ(App.TopScrollBar->ScrollSets, 0);
    EXPECT_EQ(App.BottomScrollBar->ScrollSets, 0);
  });
  Run();
}
