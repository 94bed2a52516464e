// SPDX-License-Identifier: MIT
// The index tree: taps, opening and closing groups, revealing the current
// lesson and keeping the open groups across a new layout.
#include "index_fixture.h"
#include "platform/memory.h"

namespace {

using IndexTreeTest = IndexTest;

// The shipped index in a view as wide as the dialog's on the fake (240 less a scroll bar).
class ShippedTreeTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    MakeView(0, 0, 227, 320);
    ASSERT_EQ(SetIndexDocument(view, ShippedIndex(), FreeOldIndexDocument), 0);
  }
  // Key and flags of every line.
  std::vector<std::pair<uint16_t, uint8_t>> Flags() const {
    std::vector<std::pair<uint16_t, uint8_t>> out;
    for (const IndexLine* l = view->Lines; l->LineFlags; ++l) out.emplace_back(l->Key, l->LineFlags);
    return out;
  }
};

TEST_F(ShippedTreeTest, ExpandToLessonShowsItsLineAndTheNextUnderAClosedHeader) {
  ExpandToLesson(view, 1);
  EXPECT_EQ(view->VisibleCount, 11);
  const std::vector<uint16_t> keys = VisibleKeys();
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(keys[0], Group(0x3FFE));
  EXPECT_EQ(keys[1], Leaf(1));
  EXPECT_EQ(keys[2], Leaf(3));
  EXPECT_EQ(keys[3], Group(0x3FFD));
  EXPECT_FALSE(view->Lines[0].LineFlags & LineExpanded);
  PaintIndexView(view, 1);
  EXPECT_EQ(FakeCallsOf(FakeCopyBitmap)[0].BitmapId, 201) << "the first header still shows its plus box";
  EXPECT_EQ(view->PaintedLines, 11);

  // Revealed lines stay as they are: a second call changes nothing.
  ExpandToLesson(view, 1);
  EXPECT_EQ(view->VisibleCount, 11);
}

TEST_F(ShippedTreeTest, ExpandToLessonCases) {
  const struct {
    uint16_t lesson;
    uint16_t visible;
  } cases[] = {
      {41, 11},  // first of the second group
      {39, 10},  // last of the first group: the line after it is a header, shown anyway
      {345, 10},  // the very last line: nothing follows
      {2, 9},    // no leaf for an even lesson
      {0, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lesson);
    SetIndexDocument(view, view->Document, KeepIndexDocument);
    ExpandToLesson(view, c.lesson);
    EXPECT_EQ(view->VisibleCount, c.visible);
  }
  ExpandToLesson(nullptr, 1);
}

TEST_F(ShippedTreeTest, Taps) {
  ExpandToLesson(view, 1);
  // Rows: header 0..20, lesson 1 20..36, lesson 3 36..52, then the headers.
  // A leaf's text "פרק א" is 27 pixels at x 174; a header's 27 at x 187.
  const struct {
    int32_t x, y, result;
  } taps[] = {
      {174, 25, 1},  {214, 25, 1},  // on the text, and 13 pixels right of it (the icon)
      {215, 25, 0},  {173, 25, 0},  // 14 pixels right of it, left of it
      {180, 40, 3},  {180, 36, 1},  // a row's bottom edge belongs to it
      {186, 10, 0},                 // left of a header's text
      {100, 300, NoLine},           // below the last line
      {228, 10, 0},  {-1, 10, 0}, {10, 321, 0},  // outside the view
  };
  for (const auto& t : taps) {
    EXPECT_EQ(HitTestIndex(view, t.x, t.y), t.result) << t.x << "," << t.y;
  }
  EXPECT_EQ(view->VisibleCount, 11) << "none of these toggled anything";

  // A header's row toggles from the left edge of its text to the view's right edge.
  EXPECT_EQ(HitTestIndex(view, 227, 10), -16382);
  EXPECT_TRUE(view->Lines[0].LineFlags & LineExpanded);
  EXPECT_EQ(view->VisibleCount, 9 + 20);
  EXPECT_EQ(HitTestIndex(view, 187, 10), -16382);
  EXPECT_FALSE(view->Lines[0].LineFlags & LineExpanded);
  EXPECT_EQ(view->VisibleCount, 9) << "closing hides the revealed lines too";
  EXPECT_EQ(HitTestIndex(nullptr, 1, 1), 0);
}

TEST_F(ShippedTreeTest, TheOpenGroupsSurviveANewLayout) {
  ExpandToLesson(view, 41);
  HitTestIndex(view, 220, 10);  // opens the first group
  ToggleGroup(view, LineOf(Group(0x3FF9)));
  ToggleGroup(view, LineOf(Group(0x3FFB)));
  ToggleGroup(view, LineOf(Group(0x3FFB)));  // opened and closed again
  const auto before = Flags();
  const uint16_t visible = view->VisibleCount;

  uint16_t* list = SaveExpansion(view);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], Group(0x3FFE));
  EXPECT_EQ(list[1], LineExpanded);
  EXPECT_EQ(list[2], Leaf(1));
  EXPECT_EQ(list[3], 0);
  ASSERT_EQ(ResizeIndexView(view, 200, 100), 0);
  EXPECT_EQ(view->VisibleCount, 9) << "a new layout starts from the document's flags";
  ASSERT_EQ(RestoreExpansion(view, list), 0);
  MemFree(list);
  EXPECT_EQ(Flags(), before);
  EXPECT_EQ(view->VisibleCount, visible);
  EXPECT_GT(view->MaxFirstVisible, 0) << "the range follows the restored lines";
}

TEST_F(ShippedTreeTest, ExpansionListEdges) {
  uint16_t* list = SaveExpansion(view);
  ASSERT_NE(list, nullptr);
  int n = 0;
  while (list[n]) n += 2;
  EXPECT_EQ(n, 18) << "nine closed headers";
  MemFree(list);

  // A key the layout does not have ends the restoring: later pairs are skipped too.
  const uint16_t missing[] = {Leaf(2), LineExpanded, Group(0x3FFE), LineExpanded, 0};
  EXPECT_EQ(RestoreExpansion(view, missing), 0);
  EXPECT_FALSE(view->Lines[0].LineFlags & LineExpanded);
  EXPECT_EQ(RestoreExpansion(view, nullptr), -1);

  for (IndexLine* l = view->Lines; l->LineFlags; ++l) l->LineFlags &= static_cast<uint8_t>(~LineVisible);
  EXPECT_EQ(SaveExpansion(view), nullptr) << "nothing visible";
  EXPECT_EQ(SaveExpansion(nullptr), nullptr);
}

TEST_F(IndexTreeTest, ClosingHidesEveryDepthOpeningShowsOneLevel) {
  MakeView(0, 0, 200, 300);
  SetIndexDocument(view,
                   IndexDocBuilder()
                       .Add(Group(1), 0xCC, 1, "g1")
                       .Add(Group(2), 0xCC, 2, "ga")
                       .Add(Leaf(1), 0x81, 3, "l1")
                       .Add(Group(3), 0x8C, 2, "gb")
                       .Add(Leaf(3), 0x01, 3, "l2")
                       .Add(Group(4), 0x8C, 1, "g2")
                       .Add(Leaf(5), 0x01, 2, "l3")
                       .Build(),
                   FreeOldIndexDocument);
  ASSERT_EQ(view->VisibleCount, 5);
  EXPECT_EQ(ToggleGroup(view, LineOf(Group(1))), -1);
  EXPECT_EQ(VisibleKeys(), (std::vector<uint16_t>{Group(1), Group(4)}));
  EXPECT_EQ(view->VisibleCount, 2);
  EXPECT_EQ(ToggleGroup(view, LineOf(Group(1))), -1);
  EXPECT_EQ(VisibleKeys(), (std::vector<uint16_t>{Group(1), Group(2), Group(3), Group(4)}))
      << "one level down; the leaf under the inner group keeps its hidden state";
  EXPECT_EQ(view->VisibleCount, 4);
}

TEST_F(IndexTreeTest, ExpandToLessonRevealsEveryHeaderAboveShownClosed) {
  MakeView(0, 0, 200, 300);
  SetIndexDocument(view,
                   IndexDocBuilder()
                       .Add(Group(1), 0x8C, 1, "g1")
                       .Add(Group(2), 0x4C, 2, "ga")  // hidden, its open bit set
                       .Add(Leaf(1), 0x01, 3, "l1")
                       .Add(Leaf(3), 0x01, 3, "l2")
                       .Add(Group(4), 0x8C, 1, "g2")
                       .Build(),
                   FreeOldIndexDocument);
  ExpandToLesson(view, 1);
  EXPECT_EQ(VisibleKeys(), (std::vector<uint16_t>{Group(1), Group(2), Leaf(1), Leaf(3), Group(4)}));
  EXPECT_EQ(view->VisibleCount, 5);
  EXPECT_FALSE(LineOf(Group(2))->LineFlags & LineExpanded) << "a header coming into view shows closed";
  EXPECT_FALSE(LineOf(Group(1))->LineFlags & LineExpanded) << "the lesson's group is not marked open";
}

TEST_F(IndexTreeTest, AHeaderOnTwoLinesClosesAsOneAndKeepsItsLines) {
  // At 40 pixels the header "aaaa bbbb" (indent 13) takes two lines.
  MakeView(0, 0, 40, 300);
  SetIndexDocument(view,
                   IndexDocBuilder()
                       .Add(Group(1), 0xCC, 1, "aaaa bbbb")
                       .Add(Leaf(1), 0x81, 2, "ab")
                       .Add(Group(2), 0x8C, 1, "c")
                       .Build(),
                   FreeOldIndexDocument);
  ASSERT_EQ(view->LineCount, 4);
  IndexLine* second = &view->Lines[1];
  ASSERT_EQ(second->Key, Group(1));
  // A tap on its second line closes the group: both lines stay and agree.
  EXPECT_EQ(HitTestIndex(view, second->X + 1, 20 + 5), -1);
  EXPECT_EQ(VisibleKeys(), (std::vector<uint16_t>{Group(1), Group(1), Group(2)}));
  EXPECT_FALSE(view->Lines[0].LineFlags & LineExpanded);
  EXPECT_FALSE(view->Lines[1].LineFlags & LineExpanded);
  const auto icons = FakeCallsOf(FakeCopyBitmap);
  ASSERT_EQ(icons.size(), 2u) << "one per record";
  EXPECT_EQ(icons[0].BitmapId, 201);
  EXPECT_EQ(ToggleGroup(view, &view->Lines[0]), -1);
  EXPECT_EQ(VisibleKeys(), (std::vector<uint16_t>{Group(1), Group(1), Leaf(1), Group(2)}));
  EXPECT_TRUE(view->Lines[1].LineFlags & LineExpanded);
}

TEST_F(IndexTreeTest, AHeaderWithNothingBeneathItLeavesItsSiblingsShown) {
  MakeView(0, 0, 200, 300);
  SetIndexDocument(view,
                   IndexDocBuilder()
                       .Add(Group(1), 0xC1, 1, "empty")
                       .Add(Group(2), 0x8C, 1, "g2")
                       .Add(Leaf(1), 0x01, 2, "l1")
                       .Add(Group(3), 0x8C, 1, "g3")
                       .Build(),
                   FreeOldIndexDocument);
  ASSERT_EQ(view->VisibleCount, 3);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(ToggleGroup(view, LineOf(Group(1))), -1);
    EXPECT_EQ(bool(LineOf(Group(1))->LineFlags & LineExpanded), round == 1);
    EXPECT_EQ(VisibleKeys(), (std::vector<uint16_t>{Group(1), Group(2), Group(3)}));
    EXPECT_EQ(view->VisibleCount, 3);
  }
}

}  // namespace
