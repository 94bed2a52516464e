// SPDX-License-Identifier: MIT
// What a desktop adds, on the fake platform: the key hints of the menu as
// accelerators, zoom keys, the wheel, the window's place kept between runs
// and the panes' text for assistive technology.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "fake/fake.h"
#include "resources/accelerators.h"
#include "resources/resources.h"
#include "shell/commands.h"
#include "shell/desktop_input.h"
#include "shell_fixture.h"
#include "stored_bytes.h"

namespace {

// Packs a pointer position into one message argument, x in the low 16 bits and y above them:
// Point(20, 40) gives 20 | 40 << 16 = 2621460.
intptr_t Point(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
}

// Decodes UTF-8 into UTF-16 one character at a time, and the lead byte picks the form: below 0x80
// one byte, 110xxxxx two bytes, and anything else is read as three bytes.
std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char16_t>(c);
      i += 1;
    } else if ((c & 0xE0) == 0xC0) {
      // Five bits from the lead byte and six from the next: D7 90 gives 0x17 << 6 | 0x10 = U+05D0.
      out += static_cast<char16_t>((c & 0x1F) << 6 | (text[i + 1] & 0x3F));
      i += 2;
    } else {
      // Four bits from the lead byte and six from each of the two bytes after it.
      out += static_cast<char16_t>((c & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

// The texts of a lesson's source file, in order ("SS PP|text" lines), with
// their StyleBytes.
struct SourceRecord {
  // The two characters before the first space, read as hex: "07" gives 7, which the reading-order
  // test treats as a rule.
  unsigned Style;
  // Everything after the first '|' on the line, decoded to UTF-16.
  std::u16string Text;
};
// Reads the file line by line, skipping empty lines, lines that start with '#' and lines without a
// '|'. A file that cannot be opened yields an empty list, because the first getline already fails.
std::vector<SourceRecord> SourceRecords(const std::string& path) {
  std::ifstream file(path);
  std::vector<SourceRecord> records;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#' || line.find('|') == std::string::npos) continue;
    records.push_back({static_cast<unsigned>(std::stoul(line.substr(0, 2), nullptr, 16)),
                       FromUtf8(line.substr(line.find('|') + 1))});
  }
  return records;
}

// Splits on spaces and newlines only and drops empty pieces, so runs of blanks and blank lines add
// no words: u"a  b\n" gives {a, b}. Comparing word lists this way ignores wherever a pane wraps
// its lines.
std::vector<std::u16string> Words(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::u16string word;
  // The space added at the end flushes the last word when the text does not end in a separator.
  for (char16_t c : text + u' ') {
    if (c == u' ' || c == u'\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Splits on newlines and keeps empty lines, so u"a\n\nb" gives {a, "", b}. There is always at
// least one element: u"" gives {""}, and a trailing newline gives a trailing empty line.
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // The text after the last newline is kept even when it is empty.
  lines.push_back(line);
  return lines;
}

class DesktopTest : public ShellTest {
 protected:
  // Area 0 is the article and area 1 the commentary, as the area names checked below show.
  static std::u16string PaneText(int index) { return FakeAccessibleText(FakeMainWindow(), index); }
  // Gives the raw bytes stored under SettingsKey, or empty Bytes when there is no such value, so a
  // missing placement compares equal to an empty expectation.
  static Bytes StoredBytes(const std::u16string& name) {
    const FakeRegistryValue* value = FakeRegistryFind(SettingsKey, name);
    return value ? value->Data : Bytes{};
  }
};

// Only F1 to F12 count as function keys, a letter is taken in either case ("q" gives 'Q'), and the
// modifiers may come in any order. A hint with nothing after its last '+', an unknown modifier or
// an unknown key name is refused.
TEST(AcceleratorTableTest, TableThreeIsTheMenusKeyHintsAndTheZoomKeys) {
  const struct {
    const char16_t* Hint;
    bool Parsed;
    uint32_t Modifiers;
    uint32_t Key;
  } hints[] = {
      {u"Ctrl+F", true, ModifierControl, 'F'},   {u"Alt+F3", true, ModifierAlt, KeyF3},
      {u"F3", true, 0, KeyF3},                   {u"F12", true, 0, KeyF12},
      {u"Ctrl++", true, ModifierControl, KeyPlus}, {u"Ctrl+-", true, ModifierControl, KeyMinus},
      {u"Ctrl+=", true, ModifierControl, KeyEqual}, {u"Shift+Ctrl+q", true, ModifierShift | ModifierControl, 'Q'},
      {u"Ctrl+Alt+7", true, ModifierControl | ModifierAlt, '7'},
      {u"", false, 0, 0}, {u"Ctrl+", false, 0, 0}, {u"F13", false, 0, 0}, {u"F0", false, 0, 0},
      {u"Ctrl+Home", false, 0, 0}, {u"Meta+F", false, 0, 0}, {u"Ctrl+?", false, 0, 0},
  };
  for (const auto& h : hints) {
    AcceleratorKey key{};
    // The trace narrows each UTF-16 unit to a char, which is enough for these ASCII hints.
    EXPECT_EQ(ParseKeyHint(h.Hint, &key), h.Parsed) << std::string(h.Hint, h.Hint + std::char_traits<char16_t>::length(h.Hint));
    if (h.Parsed) {
      EXPECT_EQ(key.Modifiers, h.Modifiers);
      EXPECT_EQ(key.Key, h.Key);
    }
  }

  // Every key hint of menu 102, in item order, then the zoom keys.
  std::vector<std::pair<std::u16string, uint16_t>> hinted;
  // Walks the resource table up to the entry whose Type is zero, looking only at menu 102.
  for (const ResourceEntry* entry = ProgramResources; entry->Type; ++entry) {
    if (entry->Type != ResourceMenu || entry->Id != 102) continue;
    const auto* menu = static_cast<const MenuResource*>(entry->Data);
    for (int s = 0; s < menu->Count; ++s) {
      for (int i = 0; i < menu->Submenus[s].Count; ++i) {
        const MenuItemResource& item = menu->Submenus[s].Items[i];
        // An item with no text counts as empty and so carries no hint.
        const std::u16string text = item.Text ? item.Text : u"";
        // In an item's text, the part after '\b' is its key hint. That part is kept with the
        // item's command id.
        if (text.find(u'\b') != std::u16string::npos) hinted.push_back({text.substr(text.find(u'\b') + 1), item.Id});
      }
    }
  }
  // Seven hinted items. The table expands to ten keys, and the three after the hints are the zoom
  // keys checked below.
  ASSERT_EQ(hinted.size(), 7u);
  AcceleratorKey keys[16];
  const int count = ExpandAcceleratorTable(3, keys, 16);
  ASSERT_EQ(count, 10);
  // The first seven keys follow the menu's item order, and each runs the command of the item that
  // shows its hint.
  for (size_t i = 0; i < hinted.size(); ++i) {
    AcceleratorKey expected{};
    ASSERT_TRUE(ParseKeyHint(hinted[i].first.c_str(), &expected));
    EXPECT_EQ(keys[i].Key, expected.Key);
    EXPECT_EQ(keys[i].Modifiers, expected.Modifiers);
    EXPECT_EQ(keys[i].Command, hinted[i].second);
  }
  EXPECT_EQ(FindAccelerator(keys, count, 'D', ModifierControl), CommandIndex);
  EXPECT_EQ(FindAccelerator(keys, count, KeyPlus, ModifierControl), CommandZoomIn);
  EXPECT_EQ(FindAccelerator(keys, count, KeyEqual, ModifierControl), CommandZoomIn);
  EXPECT_EQ(FindAccelerator(keys, count, KeyMinus, ModifierControl), CommandZoomOut);
  // Within the modifier bits the match is exact, so adding Shift to Ctrl+D finds nothing (0). Bits
  // beyond them are ignored, as the next check shows.
  EXPECT_EQ(FindAccelerator(keys, count, 'D', ModifierControl | ModifierShift), 0);
  EXPECT_EQ(FindAccelerator(keys, count, KeyF3, ModifierAlt | 0x100), CommandSearch) << "bits beyond the modifiers";
  // When the room given is smaller than the table, the expansion is cut and returns only the count
  // written.
  EXPECT_EQ(ExpandAcceleratorTable(3, keys, 2), 2) << "cut to the room given";
  EXPECT_EQ(ExpandAcceleratorTable(4, keys, 16), -1);
}

// Each key is queued as the menu hint in its comment names it. The queued actions check, at their
// place in the sequence, what the keys before them did.
TEST_F(DesktopTest, KeyHintsOfTheMenuRunTheirCommandsAndCtrlQExitsAndSaves) {
  SetSetting(u"Lesson", 3);
  FakeQueue(MsgKeyDown, 'F', ModifierControl);  // "F&ont\bCtrl+F"
  FakeQueueAction([] {
    ASSERT_EQ(FakeDialogs.Runs.size(), 1u);
    EXPECT_EQ(FakeDialogs.Runs[0].TemplateId, 105) << "the font chooser, as from the menu";
  });
  FakeQueue(MsgKeyDown, 'D', ModifierControl);  // "&Index\bCtrl+D"
  FakeQueueAction([] {
    ASSERT_EQ(FakeDialogs.Runs.size(), 2u);
    EXPECT_EQ(FakeDialogs.Runs[1].TemplateId, 118) << "the Choose Section dialog, as from the menu";
  });
  FakeQueue(MsgKeyDown, KeyF3, ModifierAlt);    // "&Search\bAlt+F3"
  FakeQueue(MsgKeyDown, KeyF3);                 // "Search A&gain\bF3"
  FakeQueue(MsgKeyDown, 'C', ModifierControl);  // "&Copy\bCtrl+C"
  FakeQueue(MsgKeyDown, 'E', ModifierControl);  // "&Append to ClipBoard\bCtrl+E"
  FakeQueueAction([] {
    for (const char* line : {"Accelerator 119", "Accelerator 116", "Accelerator 117", "Accelerator 40007",
                             "Accelerator 40009"}) {
      EXPECT_EQ(FakeLogLines(line).size(), 1u) << line;
    }
    // None of the accelerated keys reached the default handling that the fake logs.
    EXPECT_TRUE(FakeLogLines("DefaultHandling 12").empty()) << "each ran its command in RunCommand";
  });
  // Keys no hint names reach the window's own handling.
  FakeQueue(MsgKeyDown, 'Q', ModifierControl | ModifierShift);
  FakeQueue(MsgKeyDown, 'Q');
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueueAction([] {
    EXPECT_NE(FakeMainWindow(), nullptr);
    EXPECT_EQ(App.TopPane->FirstVisible, 1) << "Down still scrolls";
  });
  FakeQueue(MsgKeyDown, 'Q', ModifierControl);  // "E&xit\bCtrl+Q"
  FakeQueue(MsgKeyDown, KeyDown);               // never reached: the program has ended
  // After Ctrl+Q, Run returns 0 and leaves the last queued key in the script, which the test then
  // empties itself.
  EXPECT_EQ(Run(false), 0);
  EXPECT_EQ(FakeWindows.Script.size(), 1u) << "the key after Ctrl+Q is left unread";
  FakeWindows.Script.clear();
  EXPECT_EQ(FakeLogLines("Accelerator 40005").size(), 1u);
  EXPECT_EQ(FakeMainWindow(), nullptr);
  EXPECT_EQ(Stored(u"Lesson"), 3) << "saved as Exit saves";
  // The one Down before exit scrolled the article by a line, and that line is the position saved.
  EXPECT_EQ(Stored(u"LastPosition"), 1);
}

// A size between two steps moves to the nearest step in the key's direction: 15 goes up to 16 or
// down to 14. 72 is the top step, so 100 comes down to 72. Zooming out stops at 10, and 8, already
// below that, stays where it is.
TEST_F(DesktopTest, ZoomStepsThroughTheFontChoosersSizes) {
  const struct {
    // 0: none stored, the platform's size (the fake's 16); from there the
    // commentary, at 14, grows first at 20 (20 * 6/8 = 15).
    uint32_t Stored;
    uint32_t Key;
    uint32_t Modifiers;
    // The font size expected after the key, with 0 read as 16.
    int32_t Size;
  } cases[] = {
      {16, KeyPlus, ModifierControl, 18}, {16, KeyEqual, ModifierControl, 18}, {16, KeyMinus, ModifierControl, 14},
      {15, KeyPlus, ModifierControl, 16}, {15, KeyMinus, ModifierControl, 14}, {32, KeyPlus, ModifierControl, 52},
      {72, KeyPlus, ModifierControl, 72}, {10, KeyMinus, ModifierControl, 10}, {8, KeyMinus, ModifierControl, 8},
      {8, KeyPlus, ModifierControl, 10},  {100, KeyMinus, ModifierControl, 72}, {0, KeyPlus, ModifierControl, 20},
      {0, KeyMinus, ModifierControl, 14}, {16, KeyPlus, 0, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Stored << " key " << c.Key);
    // Each case starts from a fresh fake with the content bundle and a face name, so no size
    // carries over from the case before.
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    if (c.Stored) SetSetting(u"FontSize", c.Stored);
    FakeQueue(MsgKeyDown, c.Key, c.Modifiers);
    const int32_t size = c.Size;
    FakeQueueAction([size] {
      // A font size of 0 means none was chosen, and it is read as the fake platform's 16.
      EXPECT_EQ(App.font.Size == 0 ? 16 : App.font.Size, size);
      EXPECT_EQ(App.TopPane->Font.Size, App.font.Size) << "both panes take it, as from the chooser's OK";
      EXPECT_EQ(App.BottomPane->Font.Size, App.font.Size);
    });
    Run();
    // When nothing was stored and the size stayed at 16, nothing should be written at exit, and
    // the test expects Stored to report -1.
    EXPECT_EQ(Stored(u"FontSize"), c.Stored == 0 && size == 16 ? -1 : size) << "stored at exit";
  }
}

// A negative wheel value scrolls down and a positive one scrolls up, WheelLinesPerNotch lines per
// notch. The last case, 5 notches up landing 15 lines above the end, fixes that at three.
TEST_F(DesktopTest, AWheelNotchIsThreeLinesOfThePaneUnderThePointer) {
  SetSetting(u"Lesson", 3);
  FakeWindows.ClientWidth = 120;  // narrow: both texts are longer than their panes
  // Pointer heights inside each pane, checked before any wheel message is sent.
  constexpr int TopY = 40, BottomY = 200;
  FakeQueueAction([] {
    ASSERT_TRUE(PointInPane(App.TopPane, 20, TopY));
    ASSERT_TRUE(PointInPane(App.BottomPane, 20, BottomY));
    // The bottom pane must be able to scroll past two notches (6 lines), or the check after the
    // second wheel would be cut short by the limit.
    ASSERT_GT(App.BottomPane->MaxFirstVisible, 6);
  });
  FakeQueue(MsgWheel, static_cast<uint32_t>(-1), Point(20, TopY));
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->FirstVisible, WheelLinesPerNotch);
    EXPECT_EQ(App.TopScrollBar->ScrollPos, WheelLinesPerNotch);
  });
  FakeQueue(MsgWheel, static_cast<uint32_t>(-2), Point(20, BottomY));
  FakeQueueAction([] {
    EXPECT_EQ(App.BottomPane->FirstVisible, 2 * WheelLinesPerNotch);
    EXPECT_EQ(App.TopPane->FirstVisible, WheelLinesPerNotch);
    // The wheel also makes the pane under the pointer active, which is why Up below moves the
    // bottom pane from 6 to 5.
    EXPECT_EQ(App.ActivePane, App.BottomPane) << "as the bar's own line-down makes it active";
  });
  FakeQueue(MsgKeyDown, KeyUp);
  FakeQueueAction([] { EXPECT_EQ(App.BottomPane->FirstVisible, 2 * WheelLinesPerNotch - 1); });
  FakeQueue(MsgWheel, 1, Point(20, TopY));
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, 0); });
  // A very large turn stops at the pane's last position and does not wrap.
  FakeQueue(MsgWheel, static_cast<uint32_t>(-100000), Point(20, TopY));
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, App.TopPane->MaxFirstVisible); });
  FakeQueue(MsgWheel, 5, Point(20, TopY));
  FakeQueueAction([] { EXPECT_EQ(App.TopPane->FirstVisible, App.TopPane->MaxFirstVisible - 15); });
  Run();
  // Up had left the commentary at 2 * 3 - 1 = 5, and that position is stored at exit.
  EXPECT_EQ(Stored(u"BottomSectionLastPosition"), 2 * WheelLinesPerNotch - 1);

  // Without a commentary section the whole window scrolls the article.
  FakeReset();
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
  FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
  SetSetting(u"Lesson", 3);
  // With code 1 the commentary gets no height. The pointer then lies near the window's bottom edge
  // and still scrolls the article.
  SetSetting(u"BottomSection", 1);
  FakeWindows.ClientWidth = 120;
  FakeQueue(MsgWheel, static_cast<uint32_t>(-1), Point(20, FakeWindows.ClientHeight - 3));
  FakeQueueAction([] {
    EXPECT_EQ(App.TopPane->FirstVisible, WheelLinesPerNotch);
    EXPECT_EQ(App.BottomPane->FirstVisible, 0);
  });
  Run();
}

// The cases take the work area as 240 wide and 320 high. A window that sticks out is pulled back
// inside: x = 100 with width 200 becomes 240 - 200 = 40. One larger than the area is cut to it at
// 0,0. A placement with zero width is ignored, and the default 0,0,240,294 is saved.
TEST_F(DesktopTest, TheWindowComesBackWhereItWasLeftAndOntoTheScreen) {
  const struct {
    const char* What;
    Bytes Stored;
    bool FullScreen;
    const char* Move;  // the main window's move before it is shown, "" for none
    Bytes Saved;
  } cases[] = {
      {"none stored", {}, false, "", PlaceBytes(0, 0, 240, 294)},
      {"inside the screen", PlaceBytes(10, 20, 200, 250), false, "MoveWindow Darvo 10,20,200,250 noredraw",
       PlaceBytes(10, 20, 200, 250)},
      {"partly beyond the right edge", PlaceBytes(100, 50, 200, 250), false,
       "MoveWindow Darvo 40,50,200,250 noredraw", PlaceBytes(40, 50, 200, 250)},
      {"bigger than the screen, which shrank", PlaceBytes(-300, 900, 480, 640), false,
       "MoveWindow Darvo 0,0,240,320 noredraw", PlaceBytes(0, 0, 240, 320)},
      {"odd", PlaceBytes(10, 20, 0, 250), false, "", PlaceBytes(0, 0, 240, 294)},
      {"full screen", PlaceBytes(10, 20, 200, 250), true, "", PlaceBytes(10, 20, 200, 250)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin"));
    FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
    if (!c.Stored.empty()) FakeRegistrySeed(SettingsKey, u"WindowPlacement", RegistryBinary, c.Stored);
    if (c.FullScreen) SetGlobal(u"FullScreen", 1);
    Run();
    std::vector<std::string> moves;
    bool shown = false;
    // Only moves made before the first ShowWindow count, since they are where the stored placement
    // is applied.
    for (const std::string& line : FakeWindows.Log) {
      if (line.rfind("ShowWindow Darvo", 0) == 0) shown = true;
      if (!shown && line.rfind("MoveWindow Darvo", 0) == 0) moves.push_back(line);
    }
    // In full screen the work area is never asked for, and the stored placement is saved back
    // unchanged.
    if (c.FullScreen) {
      EXPECT_TRUE(FakeLogLines("GetWorkArea").empty());
      EXPECT_EQ(moves.size(), 1u) << "only the full-screen move";
    } else {
      EXPECT_EQ(moves, *c.Move ? std::vector<std::string>{c.Move} : std::vector<std::string>{});
    }
    EXPECT_EQ(StoredBytes(u"WindowPlacement"), c.Saved);
  }
}

TEST_F(DesktopTest, ThePanesTextIsReadInReadingOrderAsUnicode) {
  // The format fixture: hanging words, continuations, rules, blank lines,
  // brackets in reversed and left-to-right paragraphs. A window tall enough
  // for the whole lesson: every word must come in the source's order.
  FakeReset();
  ASSERT_TRUE(FakeLoadBundle(DARVO_BINARY_DIR "/content/fixture-volume.bin"));
  FakeRegistrySeedText(SettingsKey, u"FontName", u"Test Face");
  // SetSetting writes the font setting; the checks below still expect Hebrew in the pane text.
  SetSetting(u"FontAsciiBase", 97);  // the screen's letters on 'a'..: the reader still gets Hebrew
  FakeWindows.ClientWidth = 1200;
  // The window is tall enough that the whole lesson fits, so the pane cannot scroll
  // (MaxFirstVisible 0).
  FakeWindows.ClientHeight = 4000;
  FakeQueueAction([] {
    ASSERT_EQ(App.TopPane->MaxFirstVisible, 0);
    std::vector<std::u16string> expected;
    for (const SourceRecord& record : SourceRecords(DARVO_FIXTURES "/volume/lessons/001.txt")) {
      // Records whose low three style bits are all set are rules and have no words.
      if ((record.Style & 7) == 7) continue;  // a rule
      for (const std::u16string& word : Words(record.Text)) expected.push_back(word);
    }
    const std::u16string shown = PaneText(0);
    // Comparing words, not lines, lets the pane wrap wherever it likes while the order must still
    // match the source's.
    EXPECT_EQ(Words(shown), expected);
    EXPECT_NE(shown.find(u"(FOUR) [FIVE] {SIX}"), std::u16string::npos);
    EXPECT_NE(shown.find(u"(ג) מלה תלויה"), std::u16string::npos) << "the hanging word first, brackets kept";
    EXPECT_EQ(Lines(shown)[0], u"כותרת הבדיקה");
    EXPECT_EQ(Lines(shown)[1], u"") << "the title's blank line";
    // Passing an area also returns the pane's name and its place, which must match the top pane's
    // left and bottom edges.
    AccessibleArea area{};
    FakeAccessibleText(FakeMainWindow(), 0, &area);
    EXPECT_EQ(std::u16string(area.Name), u"Article");
    EXPECT_EQ(area.Place.Left, App.TopPane->Left);
    EXPECT_EQ(area.Place.Bottom, App.TopPane->Top + App.TopPane->Height);
  });
  Run();
}

TEST_F(DesktopTest, ThePanesTextFollowsScrollingAndLessons) {
  SetSetting(u"Lesson", 3);
  FakeWindows.ClientWidth = 120;
  // The lambdas capture nothing, so this static carries the first pane text over to the later
  // check.
  static std::u16string before;
  FakeQueueAction([] {
    Window* main = FakeMainWindow();
    EXPECT_EQ(main->TextSource(main, -1, nullptr, nullptr, 0), 2);
    EXPECT_EQ(PaneText(2), u"<none>");
    EXPECT_EQ(App.TopScrollBar->AccessibleName, u"Article scroll bar");
    EXPECT_EQ(App.BottomScrollBar->AccessibleName, u"Commentary scroll bar");
    AccessibleArea area{};
    FakeAccessibleText(main, 1, &area);
    EXPECT_EQ(std::u16string(area.Name), u"Commentary");
    const std::vector<SourceRecord> source = SourceRecords(DARVO_SOURCE_DIR "/content/lessons/003.txt");
    before = PaneText(0);
    EXPECT_EQ(Lines(before)[0], source[0].Text) << "the title";
    // The exposed line count matches the painted lines, one fewer when the line after the title is
    // not blank.
    EXPECT_EQ(static_cast<int>(Lines(before).size()), App.TopPane->PaintedLines - (Lines(before)[1].empty() ? 0 : 1));
    // A text cut to the room given still says how long it is.
    char16_t small[4];
    // A four-unit buffer receives three units and a terminator, while the return value is still
    // the full length.
    EXPECT_EQ(main->TextSource(main, 0, &area, small, 4), static_cast<int32_t>(before.size()));
    EXPECT_EQ(std::u16string(small), before.substr(0, 3));
    const std::vector<SourceRecord> commentary = SourceRecords(DARVO_SOURCE_DIR "/content/lessons/004.txt");
    EXPECT_EQ(Lines(PaneText(1))[0], commentary[0].Text);
  });
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueue(MsgKeyDown, KeyDown);
  FakeQueueAction([] {
    // The title and its blank line have gone up: the text goes on from the next line.
    const std::u16string after = PaneText(0);
    // The text left once the title, its blank line and the "\n\n" after them have scrolled away.
    const std::u16string rest = before.substr(before.find(u"\n\n") + 2);
    // The last line is left out of the comparison: after scrolling, more of it may come into view.
    EXPECT_EQ(after.substr(0, rest.size() - Lines(rest).back().size()),
              rest.substr(0, rest.size() - Lines(rest).back().size()));
  });
  // Right brings up lesson 005, the one after the 004 commentary read above.
  FakeQueue(MsgKeyDown, KeyRight);
  FakeQueueAction([] {
    const std::vector<SourceRecord> source = SourceRecords(DARVO_SOURCE_DIR "/content/lessons/005.txt");
    EXPECT_EQ(Lines(PaneText(0))[0], source[0].Text) << "the next article's title";
  });
  FakeQueue(MsgCommand, CommandSectionNone);
  FakeQueueAction([] {
    AccessibleArea area{};
    EXPECT_EQ(FakeAccessibleText(FakeMainWindow(), 1, &area), u"") << "the commentary is out of sight";
    // The hidden commentary exposes no text and an area of zero width.
    EXPECT_EQ(area.Place.Right - area.Place.Left, 0);
  });
  Run();
}

}  // namespace
