// SPDX-License-Identifier: MIT
// The result banner drawn over the bottom of a pane, on the fake's recorded calls.
#include <string>
#include <vector>

#include "search/result_banner.h"
#include "textpane/pane_fixture.h"

namespace {

using BannerTest = PaneTest;

TEST_F(BannerTest, TitleRecords) {
  struct Case {
    std::vector<std::pair<uint8_t, std::string>> records;
    std::string title;
    std::string subtitle;
  } cases[] = {
      {{{0xDC, "title"}, {0xB1, "text"}}, "title", ""},
      {{{0xDC, "title"}, {0xD1, "sub"}, {0xB1, "text"}}, "title", "sub"},
      {{{0xD1, "sub"}, {0xB1, "text"}}, "", "sub"},
      {{{0xDC, "title"}, {0xB1, "text"}, {0xD1, "late"}}, "title", ""},  // not right after it
      {{{0xB1, "text"}, {0xD1, "late"}}, "", ""},
      {{{0xDC, ""}, {0xD1, ""}}, "", ""},
  };
  for (const Case& c : cases) {
    DocBuilder builder;
    for (const auto& [style, text] : c.records) builder.Add(style, 0, text);
    uint8_t* document = builder.Build();
    TitleLine title{1, 1, nullptr};
    TitleLine subtitle{1, 1, nullptr};
    FindTitleRecords(document, &title, &subtitle);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title.Text ? title.Text : document), title.Length), c.title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(subtitle.Text ? subtitle.Text : document), subtitle.Length),
              c.subtitle);
    EXPECT_EQ(title.Width, 0);
    EXPECT_EQ(subtitle.Width, 0);
    MemFree(document);
  }
}

TEST_F(BannerTest, FrameRingsShrinkEvenWithoutDrawing) {
  Rect box{10, 20, 50, 60};
  DrawFrameRings(surface, &box, 0x0000FF, 2);
  EXPECT_EQ(box.Left, 12);
  EXPECT_EQ(box.Top, 22);
  EXPECT_EQ(box.Right, 48);
  EXPECT_EQ(box.Bottom, 58);
  const std::vector<FakeDrawCall> drawn = FakeCallsOf(FakeDrawBox);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].Box.Left, 11);
  EXPECT_EQ(drawn[1].Box.Bottom, 59);
  EXPECT_EQ(drawn[1].PenColour, 0x0000FFu);
  EXPECT_EQ(surface->SelectedPen, &surface->DefaultPen) << "the previous pen is back";
}

// Geometry on the fake: the banner's font (the smaller style of a pane with
// font size 0) is 14 pixels high and a letter 6 pixels wide.
TEST_F(BannerTest, Geometry) {
  constexpr int32_t h = 14;
  struct Case {
    const char* name;
    std::vector<std::pair<uint8_t, std::string>> records;
    int32_t width, height;
    Rect box;                          // the outer ring
    std::vector<std::string> texts;    // drawn, top to bottom
    std::vector<int32_t> textX;        // their left edges
  } cases[] = {
      // Title only: one line, h + 10 high, 2 pixels above the pane's bottom,
      // centred on the pane's own rectangle (which starts at x = 10).
      {"title", {{0xDC, "abc"}, {0xB1, "text"}}, 200, 100,
       {10 + (200 - 54) / 2, 20 + 100 - h - 12, 10 + (200 - 54) / 2 + 54, 118}, {"abc"}, {88 + (44 - 18) / 2}},
      {"subtitle only", {{0xD1, "abcd"}, {0xB1, "text"}}, 200, 100,
       {10 + (200 - 60) / 2, 94, 10 + (200 - 60) / 2 + 60, 118}, {"abcd"}, {85 + (50 - 24) / 2}},
      // Two lines, each centred on its own width.
      {"title and subtitle", {{0xDC, "abc"}, {0xD1, "abcde"}}, 200, 100,
       {10 + (200 - 66) / 2, 20 + 100 - 2 * h - 12, 10 + (200 - 66) / 2 + 66, 118}, {"abc", "abcde"},
       {82 + (56 - 18) / 2, 82 + (56 - 30) / 2}},
      // Wider than the pane: cut to what fits (33 letters), the box as wide as
      // the pane, the text overhanging the inset box by half the excess.
      {"cut", {{0xDC, std::string(50, 'a')}}, 201, 100, {10, 94, 211, 118}, {std::string(33, 'a')},
       {15 + (191 - 198) / 2}},
      // Lower than the banner: it reaches above the pane's top.
      {"low pane", {{0xDC, "abc"}}, 200, 10, {83, 20 + 10 - h - 12, 137, 28}, {"abc"}, {101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDrawing.Calls.clear();
    MakePane(10, 20, c.width, c.height);
    DocBuilder builder;
    for (const auto& [style, text] : c.records) builder.Add(style, 0, text);
    ASSERT_EQ(LayoutDocument(pane, builder.Build(), FreePrevious), 0);
    Font* font = surface->SelectedFont;
    const BackgroundMode mode = SetBackgroundMode(surface, BackgroundTransparent);
    const Colour text = SetTextColour(surface, 0x123456);

    DrawResultBanner(pane);

    const std::vector<FakeDrawCall> rings = FakeCallsOf(FakeDrawBox);
    ASSERT_EQ(rings.size(), 5u);
    const Colour colours[] = {0x0000FF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0xFF0000};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(rings[i].PenColour, colours[i]);
      EXPECT_EQ(rings[i].Box.Left, c.box.Left + i);
      EXPECT_EQ(rings[i].Box.Top, c.box.Top + i);
      EXPECT_EQ(rings[i].Box.Right, c.box.Right - i);
      EXPECT_EQ(rings[i].Box.Bottom, c.box.Bottom - i);
    }
    const std::vector<FakeDrawCall> fills = FakeCallsOf(FakeFillBox);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].BrushColour, 0x00FFFFu);
    EXPECT_EQ(fills[0].Box.Left, c.box.Left + 5);
    EXPECT_EQ(fills[0].Box.Bottom, c.box.Bottom - 5);

    const std::vector<FakeDrawCall> lines = FakeCallsOf(FakeDrawLineInBox);
    ASSERT_EQ(lines.size(), c.texts.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Text, std::u16string(c.texts[i].begin(), c.texts[i].end()));
      EXPECT_EQ(lines[i].Box.Left, c.textX[i]);
      EXPECT_EQ(lines[i].Box.Top, c.box.Top + 5 + static_cast<int32_t>(i) * h);
      EXPECT_EQ(lines[i].Box.Bottom - lines[i].Box.Top, h);
      EXPECT_EQ(lines[i].TextColour, 0x0000FFu);
      EXPECT_EQ(lines[i].BackColour, 0x00FFFFu);
      EXPECT_EQ(lines[i].Mode, BackgroundOpaque);
      EXPECT_EQ(lines[i].FontHeight, h);
    }
    EXPECT_EQ(surface->SelectedFont, font);
    EXPECT_EQ(ReadBackgroundMode(surface), BackgroundTransparent);
    EXPECT_EQ(ReadTextColour(surface), 0x123456u);
    SetBackgroundMode(surface, mode);
    SetTextColour(surface, text);
  }
}

TEST_F(BannerTest, NothingWithoutTitlesOrPane) {
  MakePane(0, 0, 200, 100);
  DocBuilder builder;
  builder.Add(0xB1, 0, "text");
  ASSERT_EQ(LayoutDocument(pane, builder.Build(), FreePrevious), 0);
  FakeDrawing.Calls.clear();
  Font* font = surface->SelectedFont;
  DrawResultBanner(pane);
  DrawResultBanner(nullptr);
  EXPECT_TRUE(FakeDrawing.Calls.empty());
  EXPECT_EQ(surface->SelectedFont, font);
}

}  // namespace
