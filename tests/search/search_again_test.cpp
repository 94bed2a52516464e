// SPDX-License-Identifier: MIT
// Search Again in the whole program on the fake platform with the sample
// volume: scan orders, hits in other lessons and panes, the rules for going
// on after a hit, "Not Found!".
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "documents/lesson_store.h"
#include "documents/record_format.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "resources/resources.h"
#include "search/matcher.h"
#include "search/search_again.h"
#include "shell/commands.h"
#include "shell/search_hit.h"
#include "shell/shell_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The documents of the sample volume by lesson (index 0 unused).
const std::vector<Bytes>& Volume() {
  static std::vector<Bytes> volume = [] {
    std::vector<Bytes> all(347);
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* document = LoadLesson(lesson, nullptr);
      if (!document) continue;
      size_t size = 0;
      for (const uint8_t* r = document; *r; r = NextParagraphRecord(r)) size = NextParagraphRecord(r) - document;
      all[lesson].assign(document, document + size + 3);
      MemFree(document);
    }
    return all;
  }();
  return volume;
}

size_t Count(const Bytes& document, const std::string& text) {
  size_t n = 0;
  for (auto at = document.begin();
       (at = std::search(at, document.end(), text.begin(), text.end())) != document.end(); ++at) {
    ++n;
  }
  return n;
}

// Offsets of the text of each record of a document.
std::vector<std::pair<uint16_t, uint16_t>> Records(const Bytes& document) {
  std::vector<std::pair<uint16_t, uint16_t>> out;
  for (const uint8_t* r = document.data(); *r; r = NextParagraphRecord(r)) {
    const uint16_t text = static_cast<uint16_t>(r + 2 - document.data());
    out.emplace_back(text, static_cast<uint16_t>(text + std::strlen(reinterpret_cast<const char*>(r + 2))));
  }
  return out;
}

// The ten stored bytes at offset of lesson, when they occur nowhere else in the volume.
std::string UniqueAt(int lesson, uint16_t offset) {
  const Bytes& document = Volume()[lesson];
  const std::string text(document.begin() + offset, document.begin() + offset + 10);
  if (text.find('\0') != std::string::npos) return "";
  size_t total = 0;
  for (const Bytes& other : Volume()) total += Count(other, text);
  return total == 1 ? text : "";
}

// A pattern that occurs once in the whole volume, in the second half of the
// text of record (or of the first record after it long enough) of lesson.
std::string UniqueIn(int lesson, size_t record = 1) {
  const auto records = Records(Volume()[lesson]);
  for (; record < records.size(); ++record) {
    const auto [text, end] = records[record];
    for (uint16_t at = static_cast<uint16_t>((text + end) / 2); at + 10 <= end; ++at) {
      const std::string found = UniqueAt(lesson, at);
      if (!found.empty()) return found;
    }
  }
  ADD_FAILURE() << "no unique text in lesson " << lesson;
  return "";
}

// The hits Search Again should visit in a document for a pattern without
// wildcards: records in order, each from its end towards its start.
std::vector<uint16_t> HitEnds(const Bytes& document, const std::string& pattern) {
  std::vector<uint16_t> out;
  for (const auto& [text, end] : Records(document)) {
    for (int at = end - static_cast<int>(pattern.size()); at >= text; --at) {
      if (std::memcmp(document.data() + at, pattern.data(), pattern.size()) != 0) continue;
      out.push_back(static_cast<uint16_t>(at + pattern.size() - 1));
      at -= static_cast<int>(pattern.size()) - 1;
    }
  }
  return out;
}

// A lesson resource holding document, its stream made of literals only.
Bytes LiteralResource(const Bytes& document) {
  Bytes stream;
  for (uint8_t byte : document) {
    if ((byte >= 1 && byte <= 8) || byte >= 0x80) stream.push_back(1);  // a run of one
    stream.push_back(byte);
  }
  const size_t n = stream.size();
  const size_t header[] = {(n + 8) >> 8, n + 8, 0, 28, 0, 28, n >> 8, n, document.size() >> 8, document.size()};
  Bytes resource;
  for (size_t field : header) resource.push_back(static_cast<uint8_t>(field));
  for (uint8_t byte : stream) resource.push_back(byte);
  for (int i = 0; i < 4; ++i) resource.push_back(0);
  return resource;
}

class SearchAgainTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Volume();
    FakeResources.Lookups.clear();
  }

  static void SetPattern(const std::string& pattern) {
    std::memset(App.SearchString, 0, sizeof App.SearchString);
    std::memcpy(App.SearchString, pattern.data(), std::min(pattern.size(), sizeof App.SearchString - 1));
  }
  // Search Again as the command runs it.
  static void Again() { RunCommand(FakeMainWindow(), CommandSearchAgain); }
  static void UseBottomPane() {
    App.ActivePane = App.BottomPane;
    App.ActiveScrollBar = App.BottomScrollBar;
  }
  static std::vector<int> Range(int from, int to, int step = 1) {
    std::vector<int> out;
    for (int i = from; i <= to; i += step) out.push_back(i);
    return out;
  }
  static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
  // The pane's document equals lesson's (a fresh copy of it).
  static bool Shows(const TextPane* pane, int lesson) {
    const Bytes& document = Volume()[lesson];
    return pane->Document && std::memcmp(pane->Document, document.data(), document.size()) == 0;
  }
  static std::string Highlighted(const TextPane* pane) {
    return std::string(pane->Document + pane->HighlightStart, pane->Document + pane->HighlightEnd);
  }
  // The display line of the line holding offset (ShowOffset's rule).
  static int LineOf(const TextPane* pane, uint16_t offset) {
    int d = 0;
    for (const LineRecord* line = pane->Lines; line->Style; ++line) {
      if (line->TextOffset <= offset && offset <= line->TextOffset + line->Length) return d;
      d += (line->Style & StyleBlankAfter) ? 2 : 1;
    }
    return -1;
  }
  static void ExpectHitOnTop(const TextPane* pane) {
    const int line = LineOf(pane, static_cast<uint16_t>(pane->HighlightEnd - 1));
    EXPECT_EQ(pane->FirstVisible, std::min(line, static_cast<int>(pane->MaxFirstVisible)));
  }
};

TEST_F(SearchAgainTest, ScanOrdersWithoutAHit) {
  struct Case {
    const char* name;
    int section;
    bool fromBottom;
    std::vector<int> order;
  } cases[] = {
      {"top pane on 5", 12, false, Join(Range(6, 346), Range(1, 4))},
      {"bottom section None", 1, false, Join(Range(7, 345, 2), Range(1, 3, 2))},
      {"bottom pane on 6", 12, true, Join(Range(7, 346), Range(1, 5))},
      {"bottom pane on 6, section None", 1, true, Join(Range(7, 345, 2), Range(1, 5, 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeResetWindows();
    FakeMessageBox.Calls.clear();
    SetSetting(u"Lesson", 5);
    SetSetting(u"BottomSection", static_cast<uint32_t>(c.section));
    FakeQueueAction([&c] {
      if (c.fromBottom) UseBottomPane();
      const uint8_t* top = App.TopPane->Document;
      const uint8_t* bottom = App.BottomPane->Document;
      App.TopPane->FirstVisible = 2;
      LessonsLoaded();
      SetPattern("12*3");  // digits occur nowhere
      Again();
      EXPECT_EQ(LessonsLoaded(), c.order);
      ASSERT_EQ(FakeMessageBox.Calls.size(), 1u);
      EXPECT_EQ(FakeMessageBox.Calls[0].Text, u"Not Found!");
      EXPECT_EQ(FakeMessageBox.Calls[0].Caption, u"Darvo");
      EXPECT_EQ(FakeMessageBox.Calls[0].Owner, FakeMainWindow());
      EXPECT_EQ(FakeMessageBox.Calls[0].Flags, BoxButtonsOk);
      // Nothing changed.
      EXPECT_EQ(App.Lesson, 5);
      EXPECT_EQ(App.TopPane->Document, top);
      EXPECT_EQ(App.BottomPane->Document, bottom);
      EXPECT_EQ(App.TopPane->FirstVisible, 2);
      EXPECT_EQ(App.ActivePane, c.fromBottom ? App.BottomPane : nullptr);
      EXPECT_EQ(App.TopPane->HighlightEnd, 0);
    });
    Run();
  }
}

TEST_F(SearchAgainTest, AStartPastTheLastLessonEndsAfterOnePass) {
  // A stored 346 searched from the bottom pane starts at "lesson 347".
  SetSetting(u"Lesson", 346);
  FakeQueueAction([] {
    UseBottomPane();
    FakeMessageBox.Calls.clear();
    LessonsLoaded();
    SetPattern("12");
    Again();
    EXPECT_EQ(LessonsLoaded(), Range(1, 346));
    ASSERT_EQ(FakeMessageBox.Calls.size(), 1u);
    EXPECT_EQ(FakeMessageBox.Calls[0].Text, u"Not Found!");
  });
  Run();
}

TEST_F(SearchAgainTest, EmptyPatternDoesNothing) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    LessonsLoaded();
    SetPattern("");
    EXPECT_FALSE(SearchAgain(FakeMainWindow(), ShowSearchHit));
  });
  FakeQueue(MsgKeyDown, KeyEnter);
  FakeQueueAction([] {
    EXPECT_TRUE(LessonsLoaded().empty());
    EXPECT_TRUE(FakeMessageBox.Calls.empty());
    EXPECT_EQ(App.Lesson, 5);
  });
  Run();
}

TEST_F(SearchAgainTest, EnterSearchesWithAPattern) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] { SetPattern(UniqueIn(7)); });
  FakeQueue(MsgKeyDown, KeyEnter);
  FakeQueueAction([] {
    EXPECT_EQ(App.Lesson, 7);
    EXPECT_EQ(Highlighted(App.TopPane), UniqueIn(7));
  });
  Run();
}

TEST_F(SearchAgainTest, DocumentThePaneRefusesIsFreedAndNothingHighlighted) {
  // Lesson 8's first record has no text, so no pane takes it; the search
  // still finds the pattern in its second record.
  Bytes document = {0xB1, 0, 0, 0xB1, 0};
  for (char c : std::string("xy 1234 z")) document.push_back(static_cast<uint8_t>(c));
  document.insert(document.end(), {0, 0, 0, 0});
  FakeAddResource(ResourceRawData, 1008, LiteralResource(document));
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    SetPattern("1234");
    FakeDrawing.Calls.clear();
    Again();
    EXPECT_EQ(App.Lesson, 7);
    EXPECT_EQ(App.ActivePane, App.BottomPane);
    EXPECT_TRUE(Shows(App.BottomPane, 6)) << "the commentary shown before stays";
    EXPECT_EQ(App.BottomPane->HighlightEnd, 0);
    for (const FakeDrawCall& call : FakeCallsOf(FakeDrawBox)) EXPECT_NE(call.PenColour, 0xFF0000u) << "no banner";
    EXPECT_TRUE(FakeMessageBox.Calls.empty());
  });
  Run();
}

TEST_F(SearchAgainTest, HitInTheTopPanesOwnDocumentStaysThereWithAStoredEvenLesson) {
  // A stored lesson 346 stands in the top pane (its commentary 347 is missing).
  SetSetting(u"Lesson", 346);
  FakeQueueAction([] {
    FakeMessageBox.Calls.clear();
    const uint8_t* top = App.TopPane->Document;
    SetPattern(UniqueIn(346));
    Again();
    EXPECT_EQ(App.TopPane->Document, top);
    EXPECT_EQ(App.ActivePane, App.TopPane);
    EXPECT_EQ(Highlighted(App.TopPane), UniqueIn(346));
    EXPECT_EQ(App.Lesson, 346);
  });
  Run();
}

TEST_F(SearchAgainTest, HitInTheNextCommentaryFromTheTopPane) {
  // Lesson 8 holds the hit: lesson 7 becomes current in the top pane, the
  // bottom pane shows the found copy of 8, active, with the hit at its top.
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    SetPattern(UniqueIn(8, 3));
    LessonsLoaded();
    Again();
    EXPECT_EQ(LessonsLoaded(), (std::vector<int>{6, 7, 8, 7})) << "8 is not loaded twice";
    EXPECT_EQ(App.Lesson, 7);
    EXPECT_EQ(App.ActivePane, App.BottomPane);
    EXPECT_EQ(App.ActiveScrollBar, App.BottomScrollBar);
    EXPECT_TRUE(Shows(App.TopPane, 7));
    EXPECT_EQ(App.TopPane->FirstVisible, 0);
    EXPECT_EQ(App.TopPane->HighlightEnd, 0);
    EXPECT_TRUE(Shows(App.BottomPane, 8));
    EXPECT_EQ(Highlighted(App.BottomPane), UniqueIn(8, 3));
    ExpectHitOnTop(App.BottomPane);
    EXPECT_TRUE(FakeMessageBox.Calls.empty());
  });
  Run();
  EXPECT_EQ(Stored(u"Lesson"), 7);
}

TEST_F(SearchAgainTest, HitInTheNextArticleFromTheBottomPane) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    UseBottomPane();
    SetPattern(UniqueIn(7));
    LessonsLoaded();
    Again();
    EXPECT_EQ(LessonsLoaded(), (std::vector<int>{7, 8})) << "the commentary of 7 is reloaded";
    EXPECT_EQ(App.Lesson, 7);
    EXPECT_EQ(App.ActivePane, App.TopPane);
    EXPECT_EQ(App.ActiveScrollBar, App.TopScrollBar);
    EXPECT_TRUE(Shows(App.TopPane, 7));
    EXPECT_EQ(Highlighted(App.TopPane), UniqueIn(7));
    ExpectHitOnTop(App.TopPane);
    EXPECT_TRUE(Shows(App.BottomPane, 8));
    EXPECT_EQ(App.BottomPane->FirstVisible, 0);
  });
  Run();
}

TEST_F(SearchAgainTest, HitInTheCurrentCommentaryFromTheTopPane) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    const uint8_t* top = App.TopPane->Document;
    const uint8_t* bottom = App.BottomPane->Document;
    SetPattern(UniqueIn(6, 2));
    LessonsLoaded();
    Again();
    EXPECT_EQ(LessonsLoaded(), (std::vector<int>{6})) << "the article is not reloaded";
    EXPECT_EQ(App.Lesson, 5);
    EXPECT_EQ(App.TopPane->Document, top);
    EXPECT_NE(App.BottomPane->Document, bottom) << "the freshly loaded copy";
    EXPECT_TRUE(Shows(App.BottomPane, 6));
    EXPECT_EQ(App.ActivePane, App.BottomPane);
    EXPECT_EQ(Highlighted(App.BottomPane), UniqueIn(6, 2));
  });
  Run();
}

TEST_F(SearchAgainTest, SuccessiveHitsComeInReadingOrder) {
  // Within one document: records in order, each read from its stored end
  // (reading order for reversed text); every hit starts one byte below the
  // one before.
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    const std::string pattern = "dbs";  // in letter code: three letters found six times
    const std::vector<uint16_t> expected = HitEnds(Volume()[5], pattern);
    ASSERT_GE(expected.size(), 4u);
    SetPattern(pattern);
    LessonsLoaded();
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      Again();
      EXPECT_EQ(App.Lesson, 5);
      EXPECT_EQ(App.ActivePane, App.TopPane);
      EXPECT_EQ(App.TopPane->HighlightEnd, expected[i] + 1);
      EXPECT_EQ(App.TopPane->HighlightStart, expected[i] + 1 - pattern.size());
      ExpectHitOnTop(App.TopPane);
    }
    EXPECT_TRUE(LessonsLoaded().empty()) << "all four in lesson 5";
  });
  Run();
}

TEST_F(SearchAgainTest, OnlyHitFromARecordsFirstByteIsFoundAgainAfterAWholePass) {
  // The hit begins at its record's first text byte (the end of a reversed
  // paragraph): going on from one byte below it would find it again at once;
  // the search steps into the next record instead, goes through the whole
  // volume and comes back to the only hit without a message. The same for
  // the document's last line, which the pane cannot scroll to its top.
  struct Case {
    int lesson;
    size_t record;
    bool lastPage;  // the hit's line is below the top line
  } cases[] = {{5, 2, false}, {5, Records(Volume()[5]).size() - 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    FakeResetWindows();
    SetSetting(u"Lesson", static_cast<uint32_t>(c.lesson));
    FakeQueueAction([&c] {
      const uint16_t first = Records(Volume()[c.lesson]).at(c.record).first;
      const std::string pattern = UniqueAt(c.lesson, first);
      ASSERT_FALSE(pattern.empty());
      SetPattern(pattern);
      Again();
      ASSERT_EQ(App.TopPane->HighlightStart, first);
      const uint16_t firstVisible = App.TopPane->FirstVisible;
      EXPECT_EQ(LineOf(App.TopPane, first) > firstVisible, c.lastPage);
      LessonsLoaded();
      Again();
      EXPECT_EQ(LessonsLoaded().size(), 345u);
      EXPECT_TRUE(FakeMessageBox.Calls.empty());
      EXPECT_EQ(App.Lesson, c.lesson);
      EXPECT_EQ(App.TopPane->HighlightStart, first);
      EXPECT_EQ(App.TopPane->FirstVisible, firstVisible);
    });
    Run();
  }
}

TEST_F(SearchAgainTest, ScrolledAwayTheSearchGoesOnFromTheTopLine) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    const std::vector<uint16_t> ends = HitEnds(Volume()[5], "dbs");
    SetPattern("dbs");
    Again();
    ASSERT_EQ(App.TopPane->HighlightEnd, ends[0] + 1);
    // Down past the hit that would come next, not onto the last page.
    TextPane* pane = App.TopPane;
    while (pane->FirstVisible <= LineOf(pane, ends[1])) HandleKeyDown(FakeMainWindow(), KeyDown);
    ASSERT_LT(pane->FirstVisible, pane->MaxFirstVisible);
    // The next hit is the first at or below the top line.
    auto next = std::find_if(ends.begin(), ends.end(),
                             [pane](uint16_t end) { return LineOf(pane, end) >= pane->FirstVisible; });
    ASSERT_NE(next, ends.end());
    Again();
    EXPECT_EQ(pane->HighlightEnd, *next + 1);
    EXPECT_EQ(App.Lesson, 5);
  });
  Run();
}

TEST_F(SearchAgainTest, HitIsPaintedHighlightedAndAnnounced) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    SetPattern(UniqueIn(5, 3));
    FakeDrawing.Calls.clear();
    FakeWindows.Log.clear();
    Again();
    // Two paints of both panes, the top one erased first, then the banner.
    EXPECT_EQ(FakeLogLines("GetWindowSurface").size(), 2u);
    const std::vector<FakeDrawCall>& calls = FakeDrawing.Calls;
    auto highlight = std::find_if(calls.begin(), calls.end(), [](const FakeDrawCall& c) {
      return c.Kind == FakeDrawLineInBox && c.BackColour == 0x00FFFF && c.TextColour == 0xFF0000;
    });
    ASSERT_NE(highlight, calls.end());
    auto erase = std::find_if(calls.begin(), calls.end(), [](const FakeDrawCall& c) {
      return c.Kind == FakeFillBox && c.BrushColour == 0xFFFFFF;
    });
    EXPECT_LT(erase - calls.begin(), highlight - calls.begin());
    // The banner comes last: five rings, the yellow box and the title.
    ASSERT_GE(calls.size(), 7u);
    const auto banner = calls.end() - 7;
    const Colour rings[] = {0x0000FF, 0x0000FF, 0xFFFFFF, 0xFF0000, 0xFF0000};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(banner[i].Kind, FakeDrawBox);
      EXPECT_EQ(banner[i].PenColour, rings[i]);
    }
    EXPECT_EQ(banner[5].Kind, FakeFillBox);
    EXPECT_EQ(banner[5].BrushColour, 0x00FFFFu);
    EXPECT_EQ(banner[6].Kind, FakeDrawLineInBox);
    EXPECT_EQ(banner[6].TextColour, 0x0000FFu);
    EXPECT_EQ(banner[5].Box.Bottom + 5 + 2, App.TopPane->Top + App.TopPane->Height);
    EXPECT_EQ(FakeLogLines("SetMenuItemChecked").size(), 1u) << "the Bookmark check";
  });
  Run();
}

}  // namespace
