// SPDX-License-Identifier: MIT
// The search dialog and its letter keyboard on the fake dialogs.
#include <cstring>
#include <string>
#include <vector>

#include "core/command_ids.h"
#include "search/search_dialog.h"
#include "shell/commands.h"
#include "shell/search_hit.h"
#include "shell/shell_fixture.h"
#include "test_support.h"

namespace {

// Fake base units 6 x 16: the keyboard's top-left is at (7 x 6 / 4, 71 x 16 / 8).
constexpr int KeyboardLeft = 10;
constexpr int KeyboardTop = 142;

std::u16string Units(std::initializer_list<char16_t> units) {
  return std::u16string(units);
}

std::string Pattern() {
  return reinterpret_cast<const char*>(App.SearchString);
}

void SetPattern(const char* pattern) {
  std::memset(App.SearchString, 0, sizeof App.SearchString);
  std::strcpy(reinterpret_cast<char*>(App.SearchString), pattern);
}

FakeControl* Box(Window* dialog) {
  return FakeControlOf(GetDialogControl(dialog, SearchEditId));
}

// Taps the middle of the key of cell (1..27) or of the space bar (0).
void TapKey(Window* dialog, int cell) {
  int x = KeyboardLeft + 3 * 17 + 8;
  int y = KeyboardTop + 3 * 25 + 8;
  if (cell > 0) {
    const int row = (cell - 1) / 9;
    const int column = 9 - cell + 9 * row;
    x = KeyboardLeft + column * 17 + 8;
    y = KeyboardTop + row * 25 + 12;
  }
  FakeTapDialog(dialog, x, y);
}

void NoHit(Window*, SearchHit*) {
  ADD_FAILURE() << "nothing is searched here";
}

class SearchDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    App.font.LetterBase = 1488;
  }
};

TEST(KeyboardTest, CellsByOffset) {
  struct Case {
    int32_t xo, yo;
    int cell;
  } cases[] = {
      {0, 0, 9},      {152, 0, 1},   {153, 0, -1},  {16, 24, 9},   {17, 24, 8},  {152, 25, 10},
      {0, 74, 27},    {152, 74, 19}, {-1, 10, -1},  {10, -1, -1},
      // The space-bar strip: x offsets 34..118 are the bar, the rest no key.
      {33, 80, -1},   {34, 80, 0},   {118, 80, 0},  {119, 80, -1}, {76, 94, 0},  {76, 95, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyboardCellAt(c.xo, c.yo), c.cell) << c.xo << "," << c.yo;
  }
  // The table's letters in cell order.
  EXPECT_EQ(std::string(KeyboardTable, KeyboardTable + 27), "abcdefghijlkmonqprsutwvxyz{");
}

TEST(KeyboardTest, EditTextToLetterCode) {
  struct Case {
    std::u16string text;
    int32_t base;
    std::string expected;
  } cases[] = {
      {Units({0x05D0, 0x05EA, ' ', 0x05D1}), 1488, "a{ b"},
      {Units({0xE0, 0xFA}), 224, "a{"},
      {u"a{", 97, "a{"},
      // A run of spaces keeps its last; single spaces at the ends stay.
      {u"a  b   c", 97, "a b c"},
      {u" ab ", 97, " ab "},
      {u"  ", 97, " "},
      // Anything else is its low byte: the wildcards typed on a keyboard, and
      // ASCII letters that then search for the letters of the same byte.
      {u"*?", 1488, "*?"},
      {u"ab", 1488, "ab"},
      {Units({0x0141}), 1488, "A"},
  };
  for (const Case& c : cases) {
    uint8_t out[34];
    std::memset(out, 0xEE, sizeof out);
    EditTextToLetterCode(c.text.c_str(), c.base, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out)), c.expected);
  }
  // 33 units at most are read.
  const std::u16string longText(40, u'x');
  uint8_t out[34];
  EditTextToLetterCode(longText.c_str(), 97, out);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out)), std::string(33, 'x'));
}

TEST_F(SearchDialogTest, KeysFillTheBoxFromRightToLeft) {
  FakeDialogs.Script.push_back([](Window* dialog) {
    FakeControl* box = Box(dialog);
    EXPECT_EQ(box->Limit, 33);
    TapKey(dialog, 1);
    TapKey(dialog, 2);
    TapKey(dialog, 3);
    EXPECT_EQ(box->Text, Units({0x05D2, 0x05D1, 0x05D0}));
    EXPECT_EQ(box->SelectionStart, 0);
    EXPECT_EQ(box->SelectionEnd, 0);
    EXPECT_EQ(box->Replacements.size(), 3u) << "each key one undoable change";
    // A key replaces a selection and the caret stands in front of it.
    SetEditSelection(GetDialogControl(dialog, SearchEditId), 1, 3);
    TapKey(dialog, 27);
    EXPECT_EQ(box->Text, Units({0x05D2, 0x05EA}));
    EXPECT_EQ(box->SelectionStart, 1);
    // Taps off the keys insert nothing.
    FakeTapDialog(dialog, KeyboardLeft + 153, KeyboardTop + 10);
    FakeTapDialog(dialog, KeyboardLeft + 33, KeyboardTop + 80);
    FakeTapDialog(dialog, KeyboardLeft + 10, KeyboardTop + 95);
    FakeTapDialog(dialog, 3, 3);
    EXPECT_EQ(box->Replacements.size(), 4u);
    InsertKeyboardLetter(dialog, 28);
    InsertKeyboardLetter(dialog, -1);
    EXPECT_EQ(box->Replacements.size(), 4u);
  });
  FakeDialogs.Script.push_back([](Window* dialog) { FakeUserCommand(dialog, 2); });
  SetPattern("xyz");
  EXPECT_EQ(RunSearchDialog(nullptr, NoHit), 2);
  EXPECT_EQ(Pattern(), "xyz") << "Cancel keeps the pattern";
}

TEST_F(SearchDialogTest, KeyLettersInEveryBase) {
  struct Case {
    int32_t base;
    int cell;
    char16_t letter;
  } cases[] = {
      {224, 27, 0x00FA}, {1488, 27, 0x05EA}, {97, 27, u'{'}, {1488, 1, 0x05D0}, {1488, 11, 0x05DB},
      {224, 0, u' '},    {1488, 0, u' '},    {97, 0, u' '},
  };
  for (const Case& c : cases) {
    App.font.LetterBase = c.base;
    FakeDialogs.Script.push_back([&c](Window* dialog) {
      TapKey(dialog, c.cell);
      EXPECT_EQ(Box(dialog)->Text, std::u16string(1, c.letter)) << c.base << " " << c.cell;
      FakeUserCommand(dialog, 2);
    });
    SetPattern("");
    RunSearchDialog(nullptr, NoHit);
  }
}

TEST_F(SearchDialogTest, OpeningShowsThePatternUnmirroredAndSelected) {
  // Reverse on: the box still gets the pattern in stored order, and OK
  // without a change gives back the same bytes.
  App.Flags |= FlagReverse;
  App.font.Face[0] = u'Q';
  App.font.Size = 19;
  App.AllowSipInHebrewSearch = 1;
  FakeDialogs.Script.push_back([](Window* dialog) {
    FakeControl* box = Box(dialog);
    EXPECT_EQ(box->Text, Units({0x05D0, 0x05D1, ' ', '*', 0x05EA}));
    EXPECT_EQ(box->SelectionStart, 0);
    EXPECT_EQ(box->SelectionEnd, 5);
    ASSERT_NE(box->UsedFont, nullptr);
    EXPECT_EQ(box->UsedFont->Face, u"Q");
    EXPECT_EQ(box->UsedFont->Height, 19);
    SendMessage(dialog, MsgActivate, ActivateOn, 0);
    FakeUserCommand(dialog, 2);
  });
  SetPattern("ab *{");
  FakeWindows.Log.clear();
  RunSearchDialog(nullptr, NoHit);
  EXPECT_EQ(FakeLogLines("ShowInputPanelButton"), (std::vector<std::string>{"ShowInputPanelButton 1",
                                                                            "ShowInputPanelButton 0"}));
  EXPECT_EQ(FakeLogLines("SetInputPanelUp"), (std::vector<std::string>{"SetInputPanelUp 0"}));
  EXPECT_EQ(FakeDrawing.FontsMade, FakeDrawing.FontsFreed) << "the box's font goes with the dialog";
}

TEST_F(SearchDialogTest, EmptyBoxClosesWithoutSearching) {
  FakeDialogs.Script.push_back([](Window* dialog) {
    SetControlText(GetDialogControl(dialog, SearchEditId), u"");
    FakeUserCommand(dialog, 1);
  });
  SetPattern("abc");
  EXPECT_EQ(RunSearchDialog(nullptr, NoHit), 1);
  EXPECT_EQ(Pattern(), "");
  EXPECT_TRUE(FakeMessageBox.Calls.empty());
}

// OK in the whole program: the dialog over the main window searches the volume.
using SearchDialogScenarioTest = ShellTest;

TEST_F(SearchDialogScenarioTest, OkWithoutAHitKeepsTheDialogOpenWithItsTextSelected) {
  SetSetting(u"Lesson", 5);
  FakeQueueAction([] {
    FakeDialogs.Script.push_back([](Window* dialog) {
      SetControlText(GetDialogControl(dialog, SearchEditId), u"");
      FakeTypeText(dialog, SearchEditId, u"12 ?");
      FakeUserCommand(dialog, 1);
      ASSERT_EQ(FakeMessageBox.Calls.size(), 1u);
      EXPECT_EQ(FakeMessageBox.Calls[0].Text, u"Not Found!");
      EXPECT_EQ(FakeMessageBox.Calls[0].Owner, dialog);
      EXPECT_EQ(Pattern(), "12 ?") << "the new pattern is kept";
      EXPECT_EQ(Box(dialog)->SelectionStart, 0);
      EXPECT_EQ(Box(dialog)->SelectionEnd, 4);
      EXPECT_EQ(FakeDialogs.Runs.back().Ended, false);
      FakeUserCommand(dialog, 2);
    });
    RunCommand(FakeMainWindow(), CommandSearch);
    EXPECT_EQ(FakeDialogs.Runs.back().Result, 2);
    EXPECT_EQ(App.Lesson, 5);
  });
  Run();
  EXPECT_EQ(FakeDialogs.LeftOpen, 0);
}

TEST_F(SearchDialogScenarioTest, KeysAndOkFindAndCloseTheDialog) {
  SetSetting(u"Lesson", 5);
  SetSetting(u"FontAsciiBase", 1488);
  static std::string word;
  FakeQueueAction([] {
    // Three letters of the article's first paragraph, typed key by key in
    // reading order: the first of them is stored last.
    const uint8_t* text = App.TopPane->Document + 2;
    text += std::strlen(reinterpret_cast<const char*>(text)) + 3;
    auto letter = [](uint8_t byte) { return byte >= 'a' && byte <= '{'; };
    while (!(letter(text[0]) && letter(text[1]) && letter(text[2]))) ++text;
    word.assign(reinterpret_cast<const char*>(text), 3);
    FakeDialogs.Script.push_back([](Window* dialog) {
      SetControlText(GetDialogControl(dialog, SearchEditId), u"");
      for (auto letter = word.rbegin(); letter != word.rend(); ++letter) {
        for (int cell = 1; cell <= 27; ++cell) {
          if (KeyboardTable[cell - 1] == static_cast<uint8_t>(*letter)) TapKey(dialog, cell);
        }
      }
      FakeUserCommand(dialog, 1);
    });
    RunCommand(FakeMainWindow(), CommandSearch);
    EXPECT_EQ(FakeDialogs.Runs.back().Result, 1);
    EXPECT_EQ(Pattern(), word);
    const TextPane* pane = App.TopPane;
    EXPECT_EQ(std::string(pane->Document + pane->HighlightStart, pane->Document + pane->HighlightEnd), word);
    EXPECT_TRUE(FakeMessageBox.Calls.empty());
    EXPECT_EQ(FakeLogLines("EndDialog 115 1").size(), 1u);
  });
  Run();
}

}  // namespace
