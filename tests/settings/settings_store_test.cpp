// SPDX-License-Identifier: MIT
// The settings store against the fake registry: typed reads and writes, the
// load at start and the save at exit.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "settings/settings_store.h"
#include "stored_bytes.h"
#include "test_support.h"
#include "textpane/text_pane.h"

namespace {

// Returns the stored bytes of a value under SettingsKey, or no bytes when the value is absent, so
// an absent value and an empty one compare alike here.
Bytes Stored(const std::u16string& name) {
  const FakeRegistryValue* value = FakeRegistryFind(SettingsKey, name);
  return value ? value->Data : Bytes{};
}

// Names of every write the fake registry recorded, in the order they were made; tests clear Writes
// before a save when only that save's writes matter.
std::vector<std::u16string> WrittenNames() {
  std::vector<std::u16string> names;
  for (const auto& write : FakeRegistry.Writes) names.push_back(write.Name);
  return names;
}

// Tests run on ProgramTest's fresh program state and fake registry; each test loads and saves
// through the same entry points the program uses at start and exit.
class SettingsTest : public ProgramTest {
 protected:
  // Checked before the save below, so keys left open by the test's own reads and writes are
  // caught; the save then releases what the test loaded.
  void TearDown() override {
    EXPECT_EQ(FakeRegistry.OpenKeys, 0) << "every key opened is closed";
    // Whatever a test loaded is released the way the program releases it.
    SaveSettings();
    ProgramTest::TearDown();
  }
  // Makes a text pane on one surface shared by all panes of a test; its FirstVisible is what
  // SaveSettings stores as LastPosition for the top pane and as BottomSectionLastPosition for the
  // bottom pane.
  TextPane* Pane(uint16_t firstVisible) {
    surface_ = surface_ ? surface_ : FakeCreateSurface();
    TextPane* pane = CreateTextPane(surface_, nullptr, &App.font, 0);
    pane->FirstVisible = firstVisible;
    return pane;
  }
  Surface* surface_ = nullptr;
};

// Both an empty store and one that cannot be opened must give the same defaults, for example
// LetterBase 1488, BottomSection 12 and Flags 0xD1140040.
TEST_F(SettingsTest, FreshStoreGivesTheDefaults) {
  for (bool unavailable : {false, true}) {
    SCOPED_TRACE(unavailable ? "store cannot be opened" : "store is empty");
    ResetAppState();
    FakeReset();
    FakeRegistry.Unavailable = unavailable;
    LoadSettings();
    EXPECT_EQ(App.font.Face[0], 0);
    EXPECT_EQ(App.font.Size, 0);
    EXPECT_EQ(App.font.LetterBase, 1488);
    EXPECT_EQ(App.LastPosition, 0);
    EXPECT_EQ(App.Flags, 0xD1140040u);
    EXPECT_EQ(App.Lesson, 0);
    EXPECT_EQ(App.BottomSection, 12);
    EXPECT_EQ(App.BottomSectionLastPosition, 0);
    EXPECT_EQ(App.SearchString[0], 0);
    EXPECT_EQ(App.BookmarkList, nullptr);
    EXPECT_EQ(App.BookmarkCount, 0);
    for (Bitmap* bitmap : App.IndexBitmaps) ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(App.IndexBitmaps[0]->Id, 201);
    EXPECT_EQ(App.IndexBitmaps[2]->Id, 203);
    // Even with the store unavailable, the save still posts quit.
    SaveSettings();  // a failed write is ignored
    EXPECT_TRUE(FakeWindows.QuitPosted);
  }
}

// The module path is written at load as text with its terminator; after the fake is reset, a
// second load records no writes at all.
TEST_F(SettingsTest, ProgramPathIsWrittenAtStartWhenKnown) {
  FakeRegistry.ModulePath = u"/opt/darvo/bin/darvo";
  LoadSettings();
  EXPECT_EQ(Stored(u"Program Path"), U16Bytes(u"/opt/darvo/bin/darvo", true));
  EXPECT_EQ(FakeRegistry.Writes.at(0).Type, RegistryText);

  SaveSettings();
  ResetAppState();
  FakeReset();
  LoadSettings();
  EXPECT_TRUE(FakeRegistry.Writes.empty());
}

// One stored value: a label for the trace, its registry type, its raw bytes and the number the
// read should give.
struct NumberCase {
  const char* what;
  RegistryValueType type;
  Bytes data;
  int expected;
};

TEST_F(SettingsTest, NumbersOfAnyStoredType) {
  // Wraps at 32 bits the way the digits are accumulated.
  uint32_t wrapped = 0;
  // The reader accumulates each digit as value * 10 + digit in 32 bits, so 99999999999 wraps to
  // 99999999999 - 23 * 4294967296 = 1215752191.
  for (char c : std::string("99999999999")) wrapped = wrapped * 10 + static_cast<uint32_t>(c - '0');
  // Numbers are read little-endian from two or four bytes, and a five-byte number gives the
  // default -7. Text and binary are read as UTF-16 units up to the first zero unit, each taken as
  // unit - '0' without a check: "1a" is 1 * 10 + 49 = 59, and "-5" is ('-' - '0') * 10 + 5 = -3 *
  // 10 + 5 = -25.
  const NumberCase cases[] = {
      {"number", RegistryNumber, NumberBytes(12), 12},
      {"number with the top bit", RegistryNumber, NumberBytes(0xD1140040), static_cast<int>(0xD1140040u)},
      {"short number", RegistryNumber, {0x34, 0x12}, 0x1234},
      {"long number", RegistryNumber, {1, 2, 3, 4, 5}, -7},
      {"text 12", RegistryText, U16Bytes(u"12", true), 12},
      {"text 1a", RegistryText, U16Bytes(u"1a", true), 59},
      {"text without terminator", RegistryText, U16Bytes(u"12", false), 12},
      {"empty text", RegistryText, {}, 0},
      {"text -5: no sign, no digit check", RegistryText, U16Bytes(u"-5", true), -25},
      {"overflowing text", RegistryText, U16Bytes(u"99999999999", true), static_cast<int>(wrapped)},
      {"binary digits", RegistryBinary, {'7', 0, '5', 0, 0, 0}, 75},
      {"odd binary", RegistryBinary, {'4'}, 4},
      {"binary stops at its zero unit", RegistryBinary, {'3', 0, 0, 0, '9', 0}, 3},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeReset();
    FakeRegistrySeed(SettingsKey, u"FontSize", c.type, c.data);
    EXPECT_EQ(ReadNumberSetting(SettingsKey, u"FontSize", -7), c.expected);
  }
}

// Sizes from 0 to 400 inclusive are kept and any other value reads as the default 0, whatever its
// stored type; 0xFFFFFFFF (-1) and 0x80000000 fall outside as negatives.
TEST_F(SettingsTest, AFontSizeOutsideZeroTo400ReadsAsTheDefault) {
  // A size edited by hand must not ask for a font too large to make.
  const NumberCase cases[] = {
      {"-1", RegistryNumber, NumberBytes(0xFFFFFFFF), 0},
      {"0", RegistryNumber, NumberBytes(0), 0},
      {"5", RegistryNumber, NumberBytes(5), 5},
      {"400", RegistryNumber, NumberBytes(400), 400},
      {"401", RegistryNumber, NumberBytes(401), 0},
      {"100000", RegistryNumber, NumberBytes(100000), 0},
      {"2147483647", RegistryNumber, NumberBytes(2147483647), 0},
      {"2147483648", RegistryNumber, NumberBytes(0x80000000), 0},
      {"text 100000", RegistryText, U16Bytes(u"100000", true), 0},
      {"text 52", RegistryText, U16Bytes(u"52", true), 52},
      {"one-byte binary", RegistryBinary, {'7'}, 7},
      {"eight-byte binary", RegistryBinary, Bytes(8, 0xFF), 0},
  };
  EXPECT_EQ(MaxFontSize, 400);
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The save releases the previous case's loaded state before the reset, so each case loads into
    // fresh state.
    SaveSettings();
    ResetAppState();
    FakeReset();
    FakeRegistrySeed(SettingsKey, u"FontSize", c.type, c.data);
    LoadSettings();
    EXPECT_EQ(App.font.Size, c.expected);
  }
  // With the bounds 5 and 0, a missing value's default 7 lies outside and 0 comes back, while a
  // default of 3 lies within and is returned as it is.
  EXPECT_EQ(ReadNumberSettingWithin(GlobalKey, u"Missing", 7, 5, 0), 0) << "the default too must lie within";
  EXPECT_EQ(ReadNumberSettingWithin(GlobalKey, u"Missing", 3, 5, 0), 3);
}

// The default is returned for a missing key, a missing value and a failed read; once reads succeed
// again, the text "3" reads as 3.
TEST_F(SettingsTest, NumberDefaults) {
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"FullScreen", 0), 0) << "no key";
  FakeRegistrySeedNumber(GlobalKey, u"Other", 5);
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"AllowSipInHebrewSearch", 1), 1) << "no value";
  FakeRegistrySeedText(GlobalKey, u"FullScreen", u"3");
  FakeRegistry.FailReads = true;
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"FullScreen", 9), 9) << "failed read";
  FakeRegistry.FailReads = false;
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"FullScreen", 9), 3);
}

// Key and value names match whatever their case, yet a value under the outer key is not seen under
// the nested key, nor the other way round.
TEST_F(SettingsTest, KeysCompareWithoutCaseAndStayApart) {
  FakeRegistrySeedNumber(u"SOFTWARE\\orvanta", u"fullscreen", 1);
  FakeRegistrySeedNumber(u"software\\orvanta\\darvo", u"FONTSIZE", 14);
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"FullScreen", 0), 1);
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"FontSize", 0), 0);
  EXPECT_EQ(ReadNumberSetting(SettingsKey, u"FullScreen", 0), 0);
  EXPECT_EQ(ReadNumberSetting(SettingsKey, u"FontSize", 0), 14);
}

// The text buffer is the caller's to MemFree. A text stored without a terminator still comes back
// ended inside the buffer.
TEST_F(SettingsTest, TextAndBinaryReadsKeepTheBytes) {
  FakeRegistrySeed(SettingsKey, u"T", RegistryText, U16Bytes(u"abc", false));
  char16_t* text = ReadTextSetting(u"T");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"abc") << "a text without terminator ends inside the buffer";
  MemFree(text);

  // ReadBinarySetting hands back the raw bytes of a value of any type, odd length included, and
  // its count.
  const Bytes odd = {1, 0, 255, 7, 9};
  FakeRegistrySeed(SettingsKey, u"B", RegistryNumber, odd);
  uint32_t count = 99;
  uint8_t* bytes = ReadBinarySetting(u"B", &count);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(Bytes(bytes, bytes + count), odd);
  MemFree(bytes);

  // A missing value gives null and sets the count to 0; the count argument may be left out.
  EXPECT_EQ(ReadTextSetting(u"missing"), nullptr);
  EXPECT_EQ(ReadBinarySetting(u"missing", &count), nullptr);
  EXPECT_EQ(count, 0u);
  FakeRegistry.FailReads = true;
  EXPECT_EQ(ReadBinarySetting(u"B"), nullptr);
}

// A number is stored as four bytes. Text is stored as UTF-16LE with its zero unit. Binary without
// a length is stored up to and including its first zero byte, and with a length exactly that many
// bytes.
TEST_F(SettingsTest, WritesStoreTypeAndExactBytes) {
  EXPECT_TRUE(WriteNumberSetting(u"N", 0xFFFFFFFF));
  EXPECT_TRUE(WriteTextSetting(u"T", u"\u05D0b"));
  EXPECT_TRUE(WriteBinarySetting(u"B", reinterpret_cast<const uint8_t*>("xy")));
  const uint8_t raw[3] = {0, 1, 0};
  EXPECT_TRUE(WriteBinarySetting(u"R", raw, 3));
  // Looked up as "n" though written as "N": value names match whatever their case.
  EXPECT_EQ(FakeRegistryFind(SettingsKey, u"n")->Type, RegistryNumber);
  EXPECT_EQ(Stored(u"N"), NumberBytes(0xFFFFFFFF));
  EXPECT_EQ(FakeRegistryFind(SettingsKey, u"T")->Type, RegistryText);
  EXPECT_EQ(Stored(u"T"), (Bytes{0xD0, 0x05, 'b', 0, 0, 0}));
  EXPECT_EQ(FakeRegistryFind(SettingsKey, u"B")->Type, RegistryBinary);
  EXPECT_EQ(Stored(u"B"), (Bytes{'x', 'y', 0}));
  EXPECT_EQ(Stored(u"R"), (Bytes{0, 1, 0}));

  // A failed write and an unavailable store both return false, and the earlier stored value stays.
  FakeRegistry.FailWrites = true;
  EXPECT_FALSE(WriteNumberSetting(u"N", 1));
  FakeRegistry.FailWrites = false;
  FakeRegistry.Unavailable = true;
  EXPECT_FALSE(WriteTextSetting(u"T", u"z"));
  FakeRegistry.Unavailable = false;
  EXPECT_EQ(Stored(u"N"), NumberBytes(0xFFFFFFFF));
}

// LastPosition and Lesson keep only their low 16 bits, so 0x10005 gives 5 and 0x2000F gives 15.
// SearchString stops at its first zero byte, giving "ab".
TEST_F(SettingsTest, LoadTakesStoredValues) {
  FakeRegistrySeedText(SettingsKey, u"FontName", u"Frank Ruehl");
  FakeRegistrySeed(SettingsKey, u"SearchString", RegistryBinary, {'a', 'b', 0, 'c'});
  FakeRegistrySeedNumber(SettingsKey, u"FontSize", 18);
  FakeRegistrySeedNumber(SettingsKey, u"FontAsciiBase", 224);
  FakeRegistrySeedNumber(SettingsKey, u"LastPosition", 0x10005);
  FakeRegistrySeedNumber(SettingsKey, u"Flags", 0x800);
  FakeRegistrySeedNumber(SettingsKey, u"Lesson", 0x2000F);
  FakeRegistrySeedNumber(SettingsKey, u"BottomSection", 23);
  FakeRegistrySeedNumber(SettingsKey, u"BottomSectionLastPosition", 9);
  LoadSettings();
  EXPECT_EQ(std::u16string(App.font.Face), u"Frank Ruehl");
  EXPECT_STREQ(reinterpret_cast<const char*>(App.SearchString), "ab");
  EXPECT_EQ(App.font.Size, 18);
  EXPECT_EQ(App.font.LetterBase, 224);
  EXPECT_EQ(App.LastPosition, 5) << "low 16 bits";
  EXPECT_EQ(App.Flags, 0x800u);
  EXPECT_EQ(App.Lesson, 15) << "low 16 bits";
  EXPECT_EQ(App.BottomSection, 23);
  EXPECT_EQ(App.BottomSectionLastPosition, 9);
}

// At most 31 units of the font name and 33 bytes of the pattern are taken from longer stored
// values.
TEST_F(SettingsTest, LongFontNameAndSearchStringAreCut) {
  const std::u16string longName(40, u'F');
  FakeRegistrySeedText(SettingsKey, u"FontName", longName);
  FakeRegistrySeed(SettingsKey, u"SearchString", RegistryBinary, Bytes(40, 'q'));
  LoadSettings();
  EXPECT_EQ(std::u16string(App.font.Face), longName.substr(0, 31));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(App.SearchString)), std::string(33, 'q'));
}

// An empty value, or one whose first unit or byte is zero, leaves the preset field as it was,
// whether the value is text or binary.
TEST_F(SettingsTest, EmptyFontNameAndSearchStringLeaveTheFields) {
  const struct {
    const char* what;
    RegistryValueType type;
    Bytes name;
    Bytes search;
  } cases[] = {
      {"empty values", RegistryBinary, {}, {}},
      {"zero first", RegistryText, {0, 0, 'x', 0}, {0, 'x'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSettings();
    ResetAppState();
    FakeReset();
    App.font.Face[0] = u'K';
    App.SearchString[0] = 'k';
    FakeRegistrySeed(SettingsKey, u"FontName", c.type, c.name);
    FakeRegistrySeed(SettingsKey, u"SearchString", c.type, c.search);
    LoadSettings();
    EXPECT_EQ(std::u16string(App.font.Face), u"K");
    EXPECT_STREQ(reinterpret_cast<const char*>(App.SearchString), "k");
  }
}

// The save writes the values in a fixed order, stores each pane's FirstVisible as its position,
// then frees the panes and the index bitmaps and posts quit with exit code 0.
TEST_F(SettingsTest, SaveWritesInOrderAndPostsQuit) {
  LoadSettings();
  std::memcpy(App.SearchString, "pat", 4);
  std::memcpy(App.font.Face, u"Serif", 12);
  App.font.Size = 20;
  App.font.LetterBase = 97;
  App.Flags = 0x12345678;
  App.Lesson = 41;
  App.BottomSection = 34;
  App.TopPane = Pane(11);
  App.BottomPane = Pane(22);
  App.ActivePane = App.BottomPane;
  App.Lesson = 41;
  SaveSettings();
  EXPECT_EQ(WrittenNames(),
            (std::vector<std::u16string>{u"SearchString", u"FontName", u"FontSize", u"FontAsciiBase",
                                         u"LastPosition", u"Flags", u"Lesson", u"BottomSection",
                                         u"BottomSectionLastPosition", u"Bookmarks"}));
  EXPECT_EQ(Stored(u"SearchString"), (Bytes{'p', 'a', 't', 0}));
  EXPECT_EQ(Stored(u"FontName"), U16Bytes(u"Serif", true));
  EXPECT_EQ(Stored(u"FontSize"), NumberBytes(20));
  EXPECT_EQ(Stored(u"FontAsciiBase"), NumberBytes(97));
  EXPECT_EQ(Stored(u"LastPosition"), NumberBytes(11));
  EXPECT_EQ(Stored(u"Flags"), NumberBytes(0x12345678));
  EXPECT_EQ(Stored(u"Lesson"), NumberBytes(41));
  EXPECT_EQ(Stored(u"BottomSection"), NumberBytes(34));
  EXPECT_EQ(Stored(u"BottomSectionLastPosition"), NumberBytes(22));
  // Only FontName is text; SearchString and Bookmarks are binary, and every other value is a
  // number.
  for (const auto& write : FakeRegistry.Writes)
    EXPECT_EQ(write.Type, write.Name == u"FontName"                                      ? RegistryText
                          : write.Name == u"SearchString" || write.Name == u"Bookmarks" ? RegistryBinary
                                                                                         : RegistryNumber);
  EXPECT_EQ(App.TopPane, nullptr);
  EXPECT_EQ(App.BottomPane, nullptr);
  EXPECT_EQ(App.ActivePane, nullptr);
  for (Bitmap* bitmap : App.IndexBitmaps) EXPECT_EQ(bitmap, nullptr);
  EXPECT_TRUE(FakeWindows.QuitPosted);
  EXPECT_EQ(FakeWindows.ExitCode, 0);
  FakeFreeSurface(surface_);
}

// A size, letter base or lesson of 0 is not written, and a position without its pane is not
// written, so those stored values (224, 77, 66) survive the save.
TEST_F(SettingsTest, ZeroValuesAndMissingPanesAreNotWritten) {
  FakeRegistrySeedNumber(SettingsKey, u"FontAsciiBase", 224);
  FakeRegistrySeedNumber(SettingsKey, u"BottomSectionLastPosition", 77);
  FakeRegistrySeedNumber(SettingsKey, u"LastPosition", 66);
  LoadSettings();
  App.font.Size = 0;
  App.font.LetterBase = 0;
  App.Lesson = 0;
  SaveSettings();
  EXPECT_EQ(WrittenNames(), (std::vector<std::u16string>{u"Flags", u"BottomSection", u"Bookmarks"}));
  EXPECT_EQ(Stored(u"Flags"), NumberBytes(0xD1140040));
  EXPECT_EQ(Stored(u"BottomSection"), NumberBytes(12));

  ResetAppState();
  FakeRegistry.Writes.clear();
  LoadSettings();
  EXPECT_EQ(App.font.LetterBase, 224) << "the stored value was kept";
  EXPECT_EQ(App.BottomSectionLastPosition, 77) << "kept without a bottom pane";
  EXPECT_EQ(App.LastPosition, 66) << "kept without a top pane";
  SaveSettings();
  // Once the stored values are gone, the load falls back to the default letter base 1488.
  FakeRegistry.Keys.clear();
  ResetAppState();
  LoadSettings();
  EXPECT_EQ(App.font.LetterBase, 1488);
}

// A save before any load writes nothing but still posts quit; after one save, a further save
// writes nothing again.
TEST_F(SettingsTest, OnlyLoadedSettingsAreSaved) {
  // Saving before the load finished (out of memory at start) or a second save
  // would write half-loaded or emptied state over the store.
  FakeRegistrySeedNumber(SettingsKey, u"Flags", 0x800);
  FakeRegistrySeed(SettingsKey, u"Bookmarks", RegistryBinary, {5, 0, 0, 0});
  SaveSettings();
  EXPECT_TRUE(FakeRegistry.Writes.empty());
  EXPECT_TRUE(FakeWindows.QuitPosted);
  LoadSettings();
  SaveSettings();
  const std::size_t writes = FakeRegistry.Writes.size();
  SaveSettings();
  EXPECT_EQ(FakeRegistry.Writes.size(), writes);
  EXPECT_EQ(Stored(u"Flags"), NumberBytes(0x800));
  EXPECT_EQ(Stored(u"Bookmarks"), (Bytes{5, 0, 0, 0}));
}

// A placement is used only when it is binary of exactly PlaceBytes' length, with width and height
// from PlaceMinimumSize to PlaceMaximumSize and a position that some screen could hold.
TEST_F(SettingsTest, WindowPlacementIsKeptWhenTheWindowCanTakeIt) {
  const struct {
    const char* what;
    RegistryValueType type;
    Bytes stored;
    bool known;
  } cases[] = {
      {"a place", RegistryBinary, PlaceBytes(-20, 30, 500, 700), true},
      {"the smallest window", RegistryBinary, PlaceBytes(0, 0, PlaceMinimumSize, PlaceMinimumSize), true},
      {"far off the screen (moved onto it later)", RegistryBinary, PlaceBytes(-32767, 32767, 480, 640), true},
      {"too narrow", RegistryBinary, PlaceBytes(0, 0, PlaceMinimumSize - 1, 640), false},
      {"no height", RegistryBinary, PlaceBytes(0, 0, 480, 0), false},
      {"negative width", RegistryBinary, PlaceBytes(0, 0, -480, 640), false},
      {"too high", RegistryBinary, PlaceBytes(0, 0, 480, PlaceMaximumSize + 1), false},
      {"beyond any screen", RegistryBinary, PlaceBytes(40000, 0, 480, 640), false},
      {"short", RegistryBinary, Bytes(15, 1), false},
      {"long", RegistryBinary, [] { Bytes b = PlaceBytes(0, 0, 480, 640); b.push_back(0); return b; }(), false},
      {"a number", RegistryNumber, NumberBytes(480), false},
  };
  // A rejected value is neither used nor written back; an accepted one is written back byte for
  // byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAppState();
    FakeReset();
    FakeRegistrySeed(SettingsKey, u"WindowPlacement", c.type, c.stored);
    LoadSettings();
    EXPECT_EQ(App.WindowPlaceKnown != 0, c.known);
    FakeRegistry.Writes.clear();
    SaveSettings();
    const std::vector<std::u16string> names = WrittenNames();
    const bool written = std::find(names.begin(), names.end(), u"WindowPlacement") != names.end();
    EXPECT_EQ(written, c.known) << "an odd value is neither used nor written back";
    if (c.known) {
      EXPECT_EQ(Stored(u"WindowPlacement"), c.stored) << "kept as it was";
    }
  }
  ResetAppState();
  FakeReset();
  LoadSettings();
  // WindowPlace holds corners, while the stored bytes hold position and size: {-5, 7, 295, 407} is
  // stored as -5, 7, 300, 400.
  App.WindowPlace = Rect{-5, 7, -5 + 300, 7 + 400};
  App.WindowPlaceKnown = 1;
  SaveSettings();
  ASSERT_NE(FakeRegistryFind(SettingsKey, u"WindowPlacement"), nullptr);
  EXPECT_EQ(FakeRegistryFind(SettingsKey, u"WindowPlacement")->Type, RegistryBinary);
  EXPECT_EQ(Stored(u"WindowPlacement"), PlaceBytes(-5, 7, 300, 400));
}

}  // namespace
