// SPDX-License-Identifier: MIT
// The index view: layout, painting with icons, scrolling, fonts and failures.
#include "documents/allocator.h"
#include "index_fixture.h"
#include "textpane/letter_drawing.h"

namespace {

using IndexViewTest = IndexTest;

// The shipped index at 227 × 320: 182 records, each on one line. Only the nine closed headers are
// visible, and they fit, so MaxFirstVisible is 0.
TEST_F(IndexViewTest, ShippedIndexLaysOutOneLinePerRecordWithTheGroupsClosed) {
  uint8_t* doc = ShippedIndex();
  ASSERT_NE(doc, nullptr);
  MakeView(0, 0, 227, 320);
  ASSERT_EQ(SetIndexDocument(view, doc, FreeOldIndexDocument), 0);
  EXPECT_EQ(view->Document, doc);
  EXPECT_EQ(view->LineCount, 182);
  EXPECT_EQ(view->Capacity, 228) << "100 at creation, grown by 128";
  EXPECT_EQ(view->VisibleCount, 9);
  EXPECT_EQ(view->MaxFirstVisible, 0);
  std::vector<uint16_t> headers;
  // The ids count down from 0x3FFE to 0x3FF6, nine headers in document order.
  for (uint16_t id = 0x3FFE; id >= 0x3FF6; --id) headers.push_back(Group(id));
  EXPECT_EQ(VisibleKeys(), headers);
  for (const IndexLine* l = view->Lines; l->LineFlags; ++l) {
    const bool header = (l->Key & KeyGroup) != 0;
    // Flags stay as stored. The indents, 13 for headers and 26 for leaves, match 13 pixels per
    // level, as the LineBreaking cases also show.
    EXPECT_EQ(l->LineFlags, header ? 0x8C : 0x01);
    EXPECT_EQ(LineIndent(view, l), header ? 13 : 26);
    EXPECT_EQ(l->Height, header ? 20 : 16);
  }
  // "שער א": four letters and a space, 27 pixels, right-aligned 13 pixels in.
  EXPECT_EQ(view->Lines[0].X, 227 - 13 - 27);
  EXPECT_EQ(view->Lines[0].Width, 27);
  // Two fonts are made because only two font keys occur, one for headers and one for leaves.
  EXPECT_EQ(FakeDrawing.FontsMade, 2) << "one font per FontKey";
  // Lines[LineCount] has flags 0, and every loop over Lines stops there.
  EXPECT_EQ(view->Lines[182].LineFlags, 0) << "terminator";
}

// Widths imply 6 pixels a letter and 3 a space. X is width - indent - text width. In "back to a
// space", "dc ba" is 4 × 6 + 3 = 27, at x 40 - 27 = 13.
TEST_F(IndexViewTest, LineBreaking) {
  struct Line {
    std::u16string drawn;  // stored order, as drawn
    uint16_t x, width;
  };
  struct Case {
    const char* name;
    int32_t width;
    uint8_t level;
    std::string text;  // reading order
    std::vector<Line> lines;
  } cases[] = {
      {"fits", 60, 2, "ab", {{u"ba", 60 - 26 - 12, 12}}},
      {"indent not smaller than the width", 39, 3, "ab", {{u"ba", 39 - 12, 12}}},
      // A word wider than the line is broken after the last character that fits.
      {"long word", 30, 0, "abcdefgh", {{u"edcba", 0, 30}, {u"hgf", 12, 18}}},
      // Inside a word the line ends at the last space before; that space is skipped.
      {"back to a space", 40, 0, "ab cd efg", {{u"dc ba", 13, 27}, {u"gfe", 22, 18}}},
      {"on a space", 24, 0, "abcd efg", {{u"dcba", 0, 24}, {u"gfe", 6, 18}}},
      {"spaces only", 60, 0, "   ", {}},
      // Narrower than one letter: a letter a line (left of the view, kept modulo 16 bits), never a loop.
      {"nothing fits", 4, 0, "abc", {{u"a", 0xFFFE, 6}, {u"b", 0xFFFE, 6}, {u"c", 0xFFFE, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeView(0, 0, c.width, 200);
    // A one-letter record comes first so its line gives the reference indent. Only the lines after
    // it are compared.
    uint8_t* doc = IndexDocBuilder().Add(Leaf(1), 0x81, c.level, "x").Add(Leaf(3), 0x81, c.level, c.text).Build();
    ASSERT_EQ(SetIndexDocument(view, doc, FreeOldIndexDocument), 0);
    FakeDrawing.Calls.clear();
    PaintIndexView(view, 1);
    std::vector<Line> got;
    for (const IndexLine* l = view->Lines + 1; l->LineFlags; ++l) {
      // Reads Length bytes at TextOffset, each widened to char16_t: stored, reversed order, as
      // drawn.
      got.push_back({std::u16string(view->Document + l->TextOffset, view->Document + l->TextOffset + l->Length),
                     l->X, l->Width});
      EXPECT_EQ(LineIndent(view, l), LineIndent(view, view->Lines)) << "one indent per record";
    }
    ASSERT_EQ(got.size(), c.lines.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].drawn, c.lines[i].drawn) << i;
      EXPECT_EQ(got[i].x, c.lines[i].x) << i;
      EXPECT_EQ(got[i].width, c.lines[i].width) << i;
    }
  }
}

// The view is offset to (10, 5), so the fill box and every top below must include that offset.
TEST_F(IndexViewTest, PaintsHeadersBlueWithTheirBoxesAndLeavesWithPages) {
  MakeView(10, 5, 120, 200);
  uint8_t* doc = IndexDocBuilder()
                     .Add(Group(1), 0xCC, 1, "open")    // visible, open, bold, larger
                     .Add(Leaf(1), 0x81, 2, "one")
                     .Add(Group(2), 0x8C, 1, "shut")
                     .Add(Leaf(3), 0x01, 2, "hidden")
                     .Add(0x0005, 0x8A, 2, "other")    // neither bit; smaller and bold: no navy
                     .Build();
  ASSERT_EQ(SetIndexDocument(view, doc, FreeOldIndexDocument), 0);
  // A non-default colour is set so the check at the end can show it was restored.
  SetTextColour(surface, 0x123456);
  ASSERT_EQ(PaintIndexView(view, 1), 0);
  // Four lines are painted: the leaf under the closed group stays hidden.
  EXPECT_EQ(view->PaintedLines, 4);

  const auto fills = FakeCallsOf(FakeFillBox);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Box.Left, 10);
  EXPECT_EQ(fills[0].Box.Top, 5);
  EXPECT_EQ(fills[0].Box.Right, 130);
  EXPECT_EQ(fills[0].Box.Bottom, 205);

  const auto texts = FakeCallsOf(FakeDrawLineInBox);
  ASSERT_EQ(texts.size(), 4u);
  // Tops accumulate line heights from 5: +20 gives 25, +16 gives 41, +20 gives 61. The smaller
  // record is 14 high.
  const struct {
    std::u16string text;
    Colour colour;
    int32_t weight, height, top;
  } want[] = {{u"nepo", 0xFF0000, 700, 20, 5},
              {u"eno", 0x000000, 400, 16, 25},
              {u"tuhs", 0xFF0000, 700, 20, 41},
              {u"rehto", 0x000000, 700, 14, 61}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].Text, want[i].text);
    EXPECT_EQ(texts[i].TextColour, want[i].colour);
    EXPECT_EQ(texts[i].FontWeight, want[i].weight);
    EXPECT_EQ(texts[i].FontHeight, want[i].height);
    EXPECT_EQ(texts[i].Box.Top, want[i].top);
  }

  // Icons 4 pixels right of the text, centred: y + (height - 9) / 2.
  const auto icons = FakeCallsOf(FakeCopyBitmap);
  ASSERT_EQ(icons.size(), 4u);
  // Ids: open header 202, closed header 201, leaves 203. Dy is (20 - 9) / 2 = 5, (16 - 9) / 2 = 3
  // and (14 - 9) / 2 = 2.
  const int expectedIds[] = {202, 203, 201, 203};
  const int expectedDy[] = {5, 3, 5, 2};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(icons[i].BitmapId, expectedIds[i]);
    EXPECT_EQ(icons[i].X, texts[i].Box.Right + 4);
    EXPECT_EQ(icons[i].Y, texts[i].Box.Top + expectedDy[i]);
  }
  EXPECT_EQ(ReadTextColour(surface), 0x123456u) << "the text colour is put back";
  EXPECT_EQ(surface->SelectedFont, &surface->DefaultFont) << "the font is put back";
}

TEST_F(IndexViewTest, IconPlacementFollowsTheLineHeight) {
  // Size 8 gives lines 8 high: (8 - 9) / 2 rounds to 0, the icon at the line's top.
  const struct {
    int32_t size;
    int32_t dy;
  } cases[] = {{0, 3}, {8, 0}, {9, 0}, {30, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    DestroyIndexView(view, 1);
    FontSpec font{};
    font.Size = c.size;
    const Rect rect{0, 0, 100, 100};
    // The view is rebuilt per case because MakeView always uses font size 0. Size 0 gives 16-pixel
    // lines, so dy is 3.
    view = CreateIndexView(surface, &rect, &font, 10);
    SetIndexDocument(view, IndexDocBuilder().Add(Leaf(1), 0x81, 1, "ab").Build(), FreeOldIndexDocument);
    FakeDrawing.Calls.clear();
    PaintIndexView(view, 1);
    const auto icons = FakeCallsOf(FakeCopyBitmap);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].Y, c.dy);
  }
}

TEST_F(IndexViewTest, ARecordGetsItsIconOnItsFirstPaintedLineOnly) {
  MakeView(0, 0, 30, 200);
  // "abcdefgh" takes two lines at this width.
  SetIndexDocument(view, IndexDocBuilder().Add(Leaf(1), 0x81, 0, "abcdefgh").Add(Leaf(3), 0x81, 0, "ab").Build(),
                   FreeOldIndexDocument);
  // "abcdefgh" wraps onto two lines at width 30, plus one line for "ab": three lines in all.
  ASSERT_EQ(view->LineCount, 3);
  PaintIndexView(view, 1);
  // Two icons for three lines: only the first line of each record gets one.
  EXPECT_EQ(FakeCallsOf(FakeCopyBitmap).size(), 2u);
  // Scrolled by one line, the record's second line is its first painted one.
  FakeDrawing.Calls.clear();
  view->FirstVisible = 1;
  PaintIndexView(view, 1);
  const auto icons = FakeCallsOf(FakeCopyBitmap);
  ASSERT_EQ(icons.size(), 2u);
  // Scrolled by one, the first painted line is record 1's second line. Its icon sits at 0 + (16 -
  // 9) / 2 = 3.
  EXPECT_EQ(icons[0].Y, 3);

  // A missing icon leaves the icon out; the text is still drawn.
  FreeBitmap(App.IndexBitmaps[2]);
  App.IndexBitmaps[2] = nullptr;
  FakeDrawing.Calls.clear();
  PaintIndexView(view, 1);
  EXPECT_TRUE(FakeCallsOf(FakeCopyBitmap).empty());
  EXPECT_EQ(DrawnTexts().size(), 2u);
}

// Ten visible leaves of 16 pixels in a view 50 high: three fit, so the last
// page starts at line 7.
class IndexScrollTest : public IndexTest {
 protected:
  void SetUp() override {
    IndexTest::SetUp();
    MakeView(0, 0, 100, 50);
    IndexDocBuilder doc;
    for (uint16_t i = 0; i < 10; ++i) doc.Add(Leaf(2 * i + 1), 0x81, 1, "ab");
    SetIndexDocument(view, doc.Build(), FreeOldIndexDocument);
  }
};

TEST_F(IndexScrollTest, ScrollsWithinTheRangeAndPaintsOnlyOnAChange) {
  // Ten lines, three of which fit: 10 - 3 = 7.
  EXPECT_EQ(view->MaxFirstVisible, 7);
  const struct {
    int32_t delta;
    int status;
    uint16_t first;
  } steps[] = {{-1, 1, 0}, {2, 0, 2}, {1000, 0, 7}, {1, 1, 7}, {-1000, 0, 0}, {0, 1, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.delta);
    FakeDrawing.Calls.clear();
    EXPECT_EQ(ScrollIndexView(view, s.delta), s.status);
    EXPECT_EQ(view->FirstVisible, s.first);
    EXPECT_EQ(FakeDrawing.Calls.empty(), s.status == 1) << "painted only when moved";
  }
  // Past every visible line (after groups closed): the paint brings it back.
  view->FirstVisible = 11;
  PaintIndexView(view, 1);
  // Painting clamps FirstVisible back to MaxFirstVisible and paints the three lines that fit.
  EXPECT_EQ(view->FirstVisible, 7);
  EXPECT_EQ(view->PaintedLines, 3);
  EXPECT_EQ(ScrollIndexView(nullptr, 1), -1);
}

TEST_F(IndexScrollTest, HiddenLinesTakeNoRoomUntilOneIsTooHigh) {
  // Hidden lines between the last visible ones use no room.
  for (int i = 5; i < 9; ++i) view->Lines[i].LineFlags &= static_cast<uint8_t>(~LineVisible);
  // The flags were changed by hand, so the count is set by hand and the range recomputed: six
  // visible lines less the three that fit gives 3.
  view->VisibleCount = 6;
  ComputeMaxFirstVisible(view);
  EXPECT_EQ(view->MaxFirstVisible, 6 - 3);
  // Everything fits: nothing to scroll.
  ResizeIndexView(view, 100, 200);
  EXPECT_EQ(view->MaxFirstVisible, 0);
  EXPECT_EQ(ScrollIndexView(view, 5), 1);
  EXPECT_EQ(ScrollIndexView(view, -5), 1);
  EXPECT_EQ(view->FirstVisible, 0);
}

TEST_F(IndexViewTest, FontsAreCachedPerKeyWithoutNavy) {
  MakeView(0, 0, 100, 100);
  const struct {
    uint32_t style;
    Colour colour;
  } cases[] = {{0x8C | ApplyColour, 0xFF0000}, {0x0E | ApplyColour, 0xFF0000}, {0x0A | ApplyColour, 0x000000},
               {0x02 | ApplyColour, 0x000000}, {0x01 | ApplyColour, 0x000000}, {0x4C, 0x000000}};
  for (const auto& c : cases) {
    SetTextColour(surface, 0);
    // Returns the font that was selected before, which UseObject puts back. Only styles with
    // ApplyColour set a colour: red for 0x8C and 0x0E, black otherwise. 0x4C leaves the 0 set
    // above.
    Font* before = SelectStyleFont(view, c.style);
    EXPECT_EQ(surface->Text, c.colour) << std::hex << c.style;
    UseObject(surface, before);
  }
  EXPECT_EQ(FakeDrawing.FontsMade, 5) << "0x0C, 0x0E, 0x0A, 0x02, 0x01: 0x4C shares 0x0C's font";
  ReleaseFonts(view);
  EXPECT_EQ(FakeDrawing.FontsFreed, 5);
  UseObject(surface, SelectStyleFont(view, 0x01));
  EXPECT_EQ(FakeDrawing.FontsMade, 6) << "a released entry gets a fresh one in front";
  // The fresh entry is at the head of the cache and holds a font.
  EXPECT_EQ(view->FontCache->font != nullptr, true);
  EXPECT_EQ(SelectStyleFont(static_cast<IndexView*>(nullptr), 1), nullptr);
}

TEST_F(IndexViewTest, RefusedOrMissingDocuments) {
  MakeView(0, 0, 100, 100);
  // The first record must have a StyleByte and a text.
  uint8_t* noStyle = IndexDocBuilder().Add(Leaf(1), 0x00, 1, "ab").Build();
  uint8_t* noText = IndexDocBuilder().Add(Leaf(1), 0x81, 1, "").Build();
  // A refused document is not taken. The view stays empty, painting returns -1 and draws nothing,
  // and the caller still owns the block, hence the MemFree below.
  EXPECT_EQ(SetIndexDocument(view, noStyle, FreeOldIndexDocument), IndexRefused);
  EXPECT_EQ(view->Document, nullptr);
  EXPECT_EQ(PaintIndexView(view, 1), -1);
  EXPECT_TRUE(FakeDrawing.Calls.empty());
  MemFree(noStyle);
  // Handed over for good, a refused document (or one with no view to take it) is freed.
  EXPECT_EQ(GiveIndexDocument(view, noText), IndexRefused);
  EXPECT_EQ(GiveIndexDocument(nullptr, IndexDocBuilder().Add(Leaf(1), 0x81, 1, "ab").Build()), -1);

  // No document: 2; with FreeOldIndexDocument the old one goes.
  uint8_t* doc = IndexDocBuilder().Add(Leaf(1), 0x81, 1, "ab").Build();
  ASSERT_EQ(SetIndexDocument(view, doc, FreeOldIndexDocument), 0);
  // A null document is refused either way. Keep leaves the old document in place. Free drops it
  // and clears the lines.
  EXPECT_EQ(SetIndexDocument(view, nullptr, KeepIndexDocument), IndexNoDocument);
  EXPECT_EQ(view->Document, doc);
  EXPECT_EQ(SetIndexDocument(view, nullptr, FreeOldIndexDocument), IndexNoDocument);
  EXPECT_EQ(view->Document, nullptr);
  EXPECT_EQ(view->LineCount, 0);

  // Each entry point refuses a null view: -1, nothing, or null from CreateIndexView.
  EXPECT_EQ(SetIndexDocument(nullptr, nullptr, 0), -1);
  EXPECT_EQ(ResizeIndexView(nullptr, 1, 1), -1);
  EXPECT_EQ(PaintIndexView(nullptr, 1), -1);
  DestroyIndexView(nullptr, 1);
  EXPECT_EQ(CreateIndexView(nullptr, nullptr, nullptr, 10), nullptr);
}

TEST_F(IndexViewTest, ResizeLaysOutTheSameDocumentAgainAndKeepsThePosition) {
  uint8_t* doc = ShippedIndex();
  // Capacity 0 means no line table until the first layout. 182 lines then need two steps of 128,
  // giving 256.
  MakeView(0, 0, 227, 60, 0);
  ASSERT_EQ(SetIndexDocument(view, doc, FreeOldIndexDocument), 0);
  EXPECT_EQ(view->Capacity, 256) << "made on first layout, grown in steps of 128";
  view->FirstVisible = 3;
  ASSERT_EQ(ResizeIndexView(view, 100, 40), 0);
  EXPECT_EQ(view->Document, doc) << "its own document is not freed";
  EXPECT_EQ(view->FirstVisible, 3);
  // The same layout at the new width: 100 - 13 - 27.
  EXPECT_EQ(view->Lines[0].X, 100 - 13 - 27);
  // A view 40 high holds two 20-pixel headers, so with nine visible headers the range is 9 - 2 =
  // 7.
  EXPECT_EQ(view->MaxFirstVisible, 9 - 2);
}

TEST_F(IndexViewTest, OutOfMemoryWhileGrowingEndsTheLayoutWithATerminator) {
  uint8_t* doc = ShippedIndex();
  MakeView(0, 0, 227, 320, 100);
  // The scratch copies of the first 101 records, then the larger table fails.
  FakeMemory.FailAfter = 101;
  // The layout fails with IndexNoMemory. The view does not keep the document, its table is reset
  // to a bare terminator, the process is told to end and the default font is reselected.
  EXPECT_EQ(SetIndexDocument(view, doc, FreeOldIndexDocument), IndexNoMemory);
  FakeMemory.FailAfter = -1;
  EXPECT_EQ(view->Document, nullptr) << "the document stays the caller's";
  EXPECT_EQ(view->LineCount, 0) << "no line points into a document the view does not hold";
  EXPECT_EQ(view->Lines[0].LineFlags, 0);
  EXPECT_EQ(FakeProcess.EndCalls.size(), 1u) << "the program is told to end";
  EXPECT_EQ(surface->SelectedFont, &surface->DefaultFont);
  // The caller still owns the document after the failure.
  MemFree(doc);
}

TEST_F(IndexViewTest, NoFontCacheEntryMeansNothingIsSelected) {
  MakeView(0, 0, 100, 100);
  // With no allocation allowed, the cache entry cannot be made. The font made for it is freed,
  // nothing is returned and the surface keeps its default font.
  FakeMemory.FailAfter = 0;
  EXPECT_EQ(SelectStyleFont(view, 0x8C | ApplyColour), nullptr);
  FakeMemory.FailAfter = -1;
  EXPECT_EQ(view->FontCache, nullptr);
  EXPECT_EQ(FakeDrawing.FontsMade, FakeDrawing.FontsFreed) << "the font made for it is given back";
  EXPECT_EQ(surface->SelectedFont, &surface->DefaultFont);
}

}  // namespace
