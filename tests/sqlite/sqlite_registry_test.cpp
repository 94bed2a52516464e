// SPDX-License-Identifier: MIT
// The settings against the real registry database (SQLite) and darvo-reg:
// round trips through new processes, hostile stored values, a missing, locked
// or damaged database, and writers killed at random moments.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fake/fake_drawing.h"
#include "fake/fake_windows.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/sqlite/registry_store.h"
#include "settings/bookmarks.h"
#include "settings/settings_store.h"
#include "core/app_state.h"
#include "stored_bytes.h"
#include "textpane/text_pane.h"

namespace {

namespace fs = std::filesystem;

// Each byte becomes two lowercase hex digits, high half first, so {0x01, 0xAB} gives "01ab". An
// empty vector gives "", which is how an empty value shows up in Contents as "type:" with nothing
// after the colon.
std::string Hex(const Bytes& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Every value in the store: "key|name" -> "type:hex".
std::map<std::string, std::string> Contents() {
  // The store is opened without creating it, so a missing file yields an empty map rather than a
  // new database. The connection is closed before the map is built from the copied entries. Only
  // entries with HasValue are kept, so keys without values never appear. For example, the number 5
  // under a key K named Flags becomes "K|Flags" -> "1:05000000".
  std::map<std::string, std::string> contents;
  sqlite3* db = OpenRegistryStore(false);
  // A store that cannot be opened gives the empty map, and the ListStore expectation is skipped.
  if (!db) return contents;
  std::vector<StoreListEntry> entries;
  EXPECT_EQ(ListStore(db, &entries), 0);
  CloseRegistryStore(db);
  for (const StoreListEntry& e : entries)
    if (e.HasValue) contents[e.Key + "|" + e.Name] = std::to_string(e.Type) + ":" + Hex(e.Data);
  return contents;
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  // The handle is closed even when the open failed, because sqlite3_open_v2 can hand one back on
  // error. Closing a null handle does nothing.
  sqlite3_close(db);
  return result;
}

// Raw SQL goes straight to the file, past the store's own functions, to build states the store
// would not write. The ASSERT returns only from this helper, not from the calling test.
void Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The value is written with the store's low-level calls on a store opened with creation allowed.
// MakeStoreKey gives a negative id when it fails, and the ASSERT stops the helper there. Key and
// name are converted to UTF-8 first.
void Seed(const std::u16string& key, const std::u16string& name, RegistryValueType type, const Bytes& data) {
  sqlite3* db = OpenRegistryStore(true);
  ASSERT_NE(db, nullptr);
  const int64_t id = MakeStoreKey(db, Utf16ToUtf8(key.c_str(), key.size()));
  ASSERT_GE(id, 0);
  EXPECT_EQ(WriteStoreValue(db, id, Utf16ToUtf8(name.c_str(), name.size()), type, data.data(),
                            static_cast<uint32_t>(data.size())),
            0);
  CloseRegistryStore(db);
}

// Runs body in a new process and returns what it printed (its exit code must be 0).
std::string InChild(const std::function<std::string()>& body) {
  // The child gets a copy of the parent's memory at fork time, so callers reset AppState first if
  // the child must start from the file alone.
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The body runs only in the child, so whatever it loads or changes in App never reaches the
    // parent's copy.
    const std::string out = body();
    const ssize_t written = write(fds[1], out.data(), out.size());
    // _exit skips atexit handlers and static destructors, so the child does not run the test
    // framework's shutdown a second time. A short write gives exit code 1, which fails the
    // parent's expectation.
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  // The parent must close its own write end, or the pipe would never report end-of-file and the
  // read loop would block after the child exits.
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting reaps the child. A crash or a nonzero exit fails the expectation, but what was read is
  // still returned for the comparison.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return out;
}

// AppState's settings as text, for comparing across processes.
std::string StateReport() {
  // Face is converted with a fixed length of 32 units, and SearchString is read as a zero-ended
  // byte string.
  std::string out = "face=" + Utf16ToUtf8(App.font.Face, 32);
  out += " size=" + std::to_string(App.font.Size) + " base=" + std::to_string(App.font.LetterBase);
  out += " search=" + std::string(reinterpret_cast<const char*>(App.SearchString));
  out += " flags=" + std::to_string(App.Flags) + " lesson=" + std::to_string(App.Lesson);
  out += " last=" + std::to_string(App.LastPosition) + " section=" + std::to_string(App.BottomSection);
  out += " bottomlast=" + std::to_string(App.BottomSectionLastPosition) + " bookmarks=";
  if (App.BookmarkList)
    for (uint16_t i = 0; i <= App.BookmarkCount; ++i) out += std::to_string(App.BookmarkList[i]) + ",";
  return out;
}

// Keeps the settings invariants that other parts rely on, whatever was stored.
void ExpectSaneState() {
  // The checks are: a zero unit within Face's 32 units, a zero byte within SearchString's 34, a
  // Size from 0 to MaxFontSize, and a bookmark list ended by 0 at BookmarkCount with no 0 before
  // it. With no list the count must be 0.
  EXPECT_NE(std::find(App.font.Face, App.font.Face + 32, u'\0'), App.font.Face + 32);
  EXPECT_GE(App.font.Size, 0);
  EXPECT_LE(App.font.Size, MaxFontSize);
  EXPECT_NE(std::find(App.SearchString, App.SearchString + 34, 0), App.SearchString + 34);
  if (App.BookmarkList) {
    EXPECT_EQ(App.BookmarkList[App.BookmarkCount], 0);
    for (uint16_t i = 0; i < App.BookmarkCount; ++i) EXPECT_NE(App.BookmarkList[i], 0);
  } else {
    EXPECT_EQ(App.BookmarkCount, 0);
  }
}

const char16_t* const NumberNames[] = {u"FontSize", u"FontAsciiBase", u"LastPosition", u"Flags", u"Lesson",
                                       u"BottomSection", u"BottomSectionLastPosition"};
// These are the eleven names under the settings key: the ten values SaveSettings writes plus
// "Program Path", which LoadSettings writes. Their count is the 11 the round-trip test expects.
const char16_t* const AllNames[] = {u"FontName", u"SearchString", u"FontSize", u"FontAsciiBase", u"LastPosition",
                                    u"Flags", u"Lesson", u"BottomSection", u"BottomSectionLastPosition",
                                    u"Bookmarks", u"Program Path"};
// These names live under GlobalKey. The hostile-value test seeds them and reads them with
// ReadNumberSetting.
const char16_t* const GlobalNames[] = {u"IgnoreActivate", u"FullScreen", u"AllowSipInHebrewSearch",
                                       u"MenuBarOnBottom", u"SurroundingGutter"};

// One complete set of settings for Enter. top and bottom become both the panes' FirstVisible and
// the LastPosition fields, and bookmarks are lesson numbers added in order.
struct ReadingState {
  const char16_t* face;
  int32_t size;
  int32_t base;
  const char* search;
  uint32_t flags;
  uint16_t lesson;
  int section;
  uint16_t top;
  uint16_t bottom;
  std::vector<uint16_t> bookmarks;
};

const ReadingState StateA = {u"Alpha", 10, 97, "aaa", 0x11, 3, 12, 1, 2, {3}};
// Its 33 'b's plus the zero byte fill all 34 bytes that ExpectSaneState scans. Its flags of all
// ones are stored as "1:ffffffff". Each of its fields differs from StateA's, which lets the kill
// test tell the two states apart value by value.
const ReadingState StateB = {u"\u05D3\u05D5\u05D3 Bet Bet", 30, 1488, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 0xFFFFFFFF,
                             345, 34, 300, 400, {5, 7, 9, 101}};

class SqliteStoreTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, hence dir.data(). Each test gets its own folder, and
  // DARVO_REGISTRY points the store at a file inside it, so no test reaches the default location.
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "darvo-registry-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    path_ = dir_ + "/registry.sqlite3";
    setenv("DARVO_REGISTRY", path_.c_str(), 1);
    ResetAppState();
    // The fake surface is where Pane creates the text panes that Enter installs.
    surface_ = FakeCreateSurface();
  }
  void TearDown() override {
    SaveSettings();  // releases whatever a test loaded
    FakeFreeSurface(surface_);
    ResetAppState();
    unsetenv("DARVO_REGISTRY");
    fs::remove_all(dir_);
  }

  // FirstVisible is set directly, as if the pane had been scrolled there.
  TextPane* Pane(uint16_t firstVisible) {
    TextPane* pane = CreateTextPane(surface_, nullptr, &App.font, 0);
    pane->FirstVisible = firstVisible;
    return pane;
  }

  // Puts a reading state into AppState as if the program had loaded and run.
  void Enter(const ReadingState& s) {
    SaveSettings();  // nothing loaded: only releases
    // Clearing first keeps leftovers from an earlier state out of the new one, such as StateB's
    // four bookmarks.
    ResetAppState();
    std::u16string face(s.face);
    // The terminating zero is not copied. The rest of Face stays as ResetAppState left it.
    std::copy(face.begin(), face.end(), App.font.Face);
    App.font.Size = s.size;
    App.font.LetterBase = s.base;
    // strcpy copies the zero byte too, so StateB's 33 letters take all 34 bytes.
    std::strcpy(reinterpret_cast<char*>(App.SearchString), s.search);
    App.Flags = s.flags;
    App.BottomSection = s.section;
    // AddBookmark bookmarks the current App.Lesson. Lesson is therefore set to each bookmark in
    // turn, and only afterwards to the state's own lesson.
    for (uint16_t lesson : s.bookmarks) {
      App.Lesson = lesson;
      AddBookmark();
    }
    App.Lesson = s.lesson;
    App.LastPosition = s.top;
    App.BottomSectionLastPosition = s.bottom;
    App.TopPane = Pane(s.top);
    App.BottomPane = Pane(s.bottom);
    // Per the comment on the first SaveSettings above, an unloaded state is only released. Marking
    // it loaded makes the next SaveSettings write it.
    App.SettingsLoaded = 1;
  }

  // The store's contents after saving state s into an empty store.
  std::map<std::string, std::string> SavedContents(const ReadingState& s) {
    // Saving into a second file leaves path_ untouched. There is no LoadSettings here, so no
    // "Program Path" is written. Both calls in the kill test use this same file, and each
    // overwrites what the previous one saved.
    const std::string other = dir_ + "/other.sqlite3";
    setenv("DARVO_REGISTRY", other.c_str(), 1);
    Enter(s);
    SaveSettings();
    auto contents = Contents();
    // The fixture's path is restored, so later stores and TearDown use path_ again.
    setenv("DARVO_REGISTRY", path_.c_str(), 1);
    return contents;
  }

  // The temporary folder, removed whole in TearDown after the settings are saved into it.
  std::string dir_;
  std::string path_;
  Surface* surface_ = nullptr;
};

TEST_F(SqliteStoreTest, KeysAndNamesCompareWithoutCaseAndValuesKeepTypeAndBytes) {
  RegistryKey* key = CreateRegistryKey(u"software\\Orvanta");
  ASSERT_NE(key, nullptr);
  // 0x80000001 sets the top bit, which must come back through ReadNumberSetting as the same bits
  // in a signed int.
  EXPECT_EQ(SetRegistryNumber(key, u"FullScreen", 0x80000001u), 0);
  const char16_t text[] = u"\u05D0\u05D1";
  // sizeof includes the zero unit, so the text is stored as 6 bytes: two UTF-16 units and the
  // terminator.
  EXPECT_EQ(SetRegistryText(key, u"Name", text, sizeof text), 0);
  const uint8_t raw[] = {0, 255, 0, 7, 0};
  EXPECT_EQ(SetRegistryBinary(key, u"Raw", raw, sizeof raw), 0);
  // A null pointer with length 0 stores an empty binary value, which reads back with size 0.
  EXPECT_EQ(SetRegistryBinary(key, u"Empty", nullptr, 0), 0);
  CloseRegistryKey(key);
  // This creates a separate key below the first, with its value written in lower case. That is why
  // the two reads below return 0x80000001 and 2 respectively.
  key = CreateRegistryKey(u"Software\\Orvanta\\Darvo");
  EXPECT_EQ(SetRegistryNumber(key, u"fullscreen", 2), 0);
  CloseRegistryKey(key);

  EXPECT_EQ(ReadNumberSetting(u"SOFTWARE\\orvanta", u"FULLSCREEN", 0), static_cast<int>(0x80000001u));
  EXPECT_EQ(ReadNumberSetting(u"software\\orvanta\\DARVO", u"FullScreen", 0), 2);
  // The parent key holds no FullScreen value, so the default 9 comes back; a value in a subkey is
  // not found from its parent.
  EXPECT_EQ(ReadNumberSetting(u"software", u"FullScreen", 9), 9);

  key = OpenRegistryKey(u"Software\\ORVANTA");
  ASSERT_NE(key, nullptr);
  // Number data is little-endian: 0x80000001 is stored as 01 00 00 80.
  const struct {
    const char16_t* name;
    RegistryValueType type;
    Bytes data;
  } expected[] = {
      {u"fullscreen", RegistryNumber, {1, 0, 0, 0x80}},
      {u"NAME", RegistryText, {0xD0, 0x05, 0xD1, 0x05, 0, 0}},
      {u"raw", RegistryBinary, {0, 255, 0, 7, 0}},
      {u"empty", RegistryBinary, {}},
  };
  for (const auto& e : expected) {
    RegistryValueType type;
    uint32_t size = 0;
    ASSERT_EQ(QueryRegistryValue(key, e.name, &type, &size), 0);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(size, e.data.size());
    // The buffer is 3 bytes larger than needed and filled with 0xEE. ReadRegistryValue must
    // therefore report the real length in read, and any extra byte it copied would show up in the
    // comparison after the resize.
    Bytes data(size + 3, 0xEE);
    uint32_t read = static_cast<uint32_t>(data.size());
    ASSERT_EQ(ReadRegistryValue(key, e.name, data.data(), &read), 0);
    data.resize(read);
    EXPECT_EQ(data, e.data);
  }
  uint8_t small[2];
  uint32_t capacity = sizeof small;
  // Raw holds 5 bytes, so a 2-byte buffer is refused with -1.
  EXPECT_EQ(ReadRegistryValue(key, u"Raw", small, &capacity), -1) << "does not fit";
  RegistryValueType type;
  uint32_t size;
  EXPECT_EQ(QueryRegistryValue(key, u"missing", &type, &size), -1);
  // OpenRegistryKey gives a key for reading only, so a write through it fails.
  EXPECT_EQ(SetRegistryNumber(key, u"x", 1), -1) << "opened for reading";
  CloseRegistryKey(key);
  // An existing value keeps the spelling of its name.
  EXPECT_EQ(Contents().count("software\\Orvanta|FullScreen"), 1u);

  // Rewriting the same bytes under another type changes the type.
  key = CreateRegistryKey(u"software\\Orvanta");
  // These are the same four bytes as the number above, now written as binary. The stored type
  // changes to 3, while the name keeps its first spelling, "FullScreen".
  EXPECT_EQ(SetRegistryBinary(key, u"FullScreen", "\x01\x00\x00\x80", 4), 0);
  CloseRegistryKey(key);
  EXPECT_EQ(Contents().at("software\\Orvanta|FullScreen"), "3:01000080");
}

// The database's change counter (bytes 24-27 of its header).
std::string ChangeCounter(const std::string& path) {
  // If the file is missing or shorter than 28 bytes, the read fails and four zero characters are
  // returned. The result is only ever compared for equality.
  std::ifstream in(path, std::ios::binary);
  std::string header(28, '\0');
  in.read(header.data(), 28);
  return header.substr(24, 4);
}

TEST_F(SqliteStoreTest, UnchangedValuesAreNotRewritten) {
  LoadSettings();
  Enter(StateA);
  // Times are in microseconds from the steady clock. They are only printed, never checked.
  auto timed = [](const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  };
  const long firstSave = timed([] { SaveSettings(); });
  // The counter is taken after the first save. The load and the identical save that follow must
  // both leave it unchanged.
  const std::string counter = ChangeCounter(path_);
  // Clearing memory makes LoadSettings fill App from the file alone.
  ResetAppState();
  const long load = timed([] { LoadSettings(); });  // writes the same program path again
  Enter(StateA);
  const long sameSave = timed([] { SaveSettings(); });
  EXPECT_EQ(ChangeCounter(path_), counter) << "the file was not written";
  Enter(StateB);
  SaveSettings();
  EXPECT_NE(ChangeCounter(path_), counter);
  // The timings are for information only; no limit is enforced.
  std::printf("[          ] LoadSettings %ld us; SaveSettings %ld us, unchanged %ld us\n", load, firstSave, sameSave);
}

TEST_F(SqliteStoreTest, EverySavedValueComesBackInANewProcess) {
  LoadSettings();  // writes "Program Path"
  Enter(StateB);
  // The report is taken from memory before saving, and the child must reproduce it from the file
  // alone.
  const std::string saved = StateReport();
  SaveSettings();
  const auto written = Contents();
  const std::string darvo = "Software\\Orvanta\\Darvo|";
  // Bookmarks are 16-bit little-endian lessons followed by a zero unit: 5, 7, 9 and 101 (0x65)
  // give 05 00 07 00 09 00 65 00 00 00, stored as type 3.
  EXPECT_EQ(written.at(darvo + "Bookmarks"), "3:05000700090065000000");
  EXPECT_EQ(written.at(darvo + "Flags"), "1:ffffffff");
  // The font name is stored as text (type 2) in UTF-16 little-endian, with its zero unit.
  EXPECT_EQ(written.at(darvo + "FontName"), "2:" + Hex(U16Bytes(StateB.face, true)));
  // The search string is stored as binary (type 3): the 33 bytes followed by one zero.
  EXPECT_EQ(written.at(darvo + "SearchString"), "3:" + Hex(Bytes(33, 'b')) + "00");
  EXPECT_EQ(written.size(), 11u) << "every value SaveSettings writes, and the program path";

  // Memory is reset before the fork, so the child starts empty and everything it reports comes
  // from the file.
  ResetAppState();
  const std::string loaded = InChild([] {
    LoadSettings();
    std::string out = StateReport() + "\n";
    // The raw values as the program's registry functions read them.
    RegistryKey* key = OpenRegistryKey(SettingsKey);
    for (const char16_t* name : AllNames) {
      RegistryValueType type;
      uint32_t size = 0;
      // A value that cannot be queried or read is skipped. Its line is then missing, and the
      // comparison below fails.
      if (QueryRegistryValue(key, name, &type, &size) != 0) continue;
      Bytes data(size);
      if (ReadRegistryValue(key, name, data.data(), &size) != 0) continue;
      out += Utf16ToUtf8(name, 64) + "=" + std::to_string(type) + ":" + Hex(data) + "\n";
    }
    CloseRegistryKey(key);
    // Saving after the report releases what the child loaded and cannot change the text it
    // returns.
    SaveSettings();
    return out;
  });
  // The expected text is the parent's report, then each AllNames value with the type and hex the
  // parent saw in the file, in the same order the child prints them.
  std::string expected = saved + "\n";
  for (const char16_t* name : AllNames) {
    const std::string utf8 = Utf16ToUtf8(name, 64);
    expected += utf8 + "=" + written.at(darvo + utf8) + "\n";
  }
  EXPECT_EQ(loaded, expected) << "same settings in memory, same type and bytes through the program's reads";
}

TEST_F(SqliteStoreTest, HostileStoredValuesGiveSaneState) {
  // 2u << 20 is 2,097,152 bytes.
  const std::size_t huge = 2u << 20;
  Bytes hugeDigits;
  // Even bytes are ASCII digits and odd bytes are 0, which makes UTF-16 little-endian text of the
  // digits 0, 2, 4, 6, 8 repeated, about a million units with no terminator.
  for (std::size_t i = 0; i < huge; ++i) hugeDigits.push_back(i % 2 ? 0 : static_cast<uint8_t>('0' + i % 10));
  const struct {
    const char* what;
    RegistryValueType type;
    Bytes data;
  } cases[] = {
      {"empty binary", RegistryBinary, {}},
      {"empty text", RegistryText, {}},
      {"empty number", RegistryNumber, {}},
      {"one byte", RegistryNumber, {0x7F}},
      {"odd-length binary", RegistryBinary, {0x31, 0, 0x32}},
      {"text without terminator", RegistryText, U16Bytes(u"12345678901234567890123456789012345678", false)},
      {"a long number", RegistryNumber, Bytes(9, 0xFF)},
      // Numbers at and past the ends of every range: sizes the program must not make.
      {"the largest int", RegistryNumber, NumberBytes(0x7FFFFFFF)},
      {"the smallest int", RegistryNumber, NumberBytes(0x80000000)},
      {"all ones", RegistryNumber, NumberBytes(0xFFFFFFFF)},
      {"100000", RegistryNumber, NumberBytes(100000)},
      {"text 100000", RegistryText, U16Bytes(u"100000", true)},
      {"huge binary", RegistryBinary, Bytes(huge, 0xFF)},
      {"huge digits", RegistryText, hugeDigits},
      {"over the size limit", RegistryBinary, {}},  // made below: the store refuses to write one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from no file, so one case's values cannot carry over into the next.
    fs::remove(path_);
    // Seeded in one transaction: a synced write per value would only slow the test.
    sqlite3* db = OpenRegistryStore(true);
    ASSERT_NE(db, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // Every settings name and every global name gets the same hostile value, whatever type that
    // name normally holds.
    for (const char16_t* key : {SettingsKey, GlobalKey}) {
      const int64_t id = MakeStoreKey(db, Utf16ToUtf8(key, 64));
      for (const char16_t* name : key == SettingsKey ? std::vector(std::begin(AllNames), std::end(AllNames))
                                                     : std::vector(std::begin(GlobalNames), std::end(GlobalNames)))
        EXPECT_EQ(WriteStoreValue(db, id, Utf16ToUtf8(name, 64), c.type, c.data.data(),
                                  static_cast<uint32_t>(c.data.size())),
                  0);
    }
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    CloseRegistryStore(db);
    // The value was written empty. This SQL then makes every row's data a zero blob one byte over
    // RegistryMaxValueSize, a size the store itself will not write.
    if (std::string(c.what) == "over the size limit")
      Sql(path_, "UPDATE entries SET data = zeroblob(" + std::to_string(RegistryMaxValueSize + 1) + ")");
    ResetAppState();
    // The results are ignored: these reads only have to get through the hostile data.
    for (const char16_t* name : GlobalNames) ReadNumberSetting(GlobalKey, name, 0);
    LoadSettings();
    ExpectSaneState();
    // Saving over hostile data must leave a database that SQLite still finds sound.
    SaveSettings();
    EXPECT_EQ(IntegrityCheck(path_), "ok");
  }

  // Every value of a type the store does not know, or with data that is no blob.
  const char* rows[] = {"'dword', X'0C000000'", "'number', NULL", "'number', 12", "'text', 'text data'",
                        "'binary', 2.5", "NULL, NULL"};
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    fs::remove(path_);
    Seed(SettingsKey, u"Lesson", RegistryNumber, {1, 0, 0, 0});
    // A table without the NOT NULL checks, as a hand-made file might have.
    std::string sql = "CREATE TABLE e2(key INTEGER, name TEXT COLLATE NOCASE, type TEXT, data BLOB, PRIMARY KEY(key, name));"
          "DROP TABLE entries; ALTER TABLE e2 RENAME TO entries;";
    // Dropping the old table also drops the value Seed wrote, so the new table holds only these
    // rows. Each name gets the same row; for example, "'number', 12" stores an integer where a
    // blob belongs.
    for (const char16_t* name : AllNames)
      sql += "INSERT INTO entries VALUES(1, '" + Utf16ToUtf8(name, 64) + "', " + row + ");";
    Sql(path_, sql);
    ResetAppState();
    LoadSettings();
    ExpectSaneState();
    SaveSettings();
  }
}

TEST_F(SqliteStoreTest, MissingLockedOrDamagedStoreGivesDefaultsAndIgnoresWrites) {
  // Missing: reading creates nothing.
  LoadSettings();
  // With no file, the defaults apply: DefaultFlags and a bottom section of 12.
  EXPECT_EQ(App.Flags, DefaultFlags);
  EXPECT_EQ(App.BottomSection, 12);
  SaveSettings();
  ResetAppState();

  // Locked by another writer for longer than a reader waits.
  Enter(StateA);
  SaveSettings();
  const auto before = Contents();
  // This second connection holds an exclusive transaction. Until its COMMIT, other connections can
  // neither read nor write the file.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ResetAppState();
  LoadSettings();
  EXPECT_EQ(App.Flags, DefaultFlags);
  // The result is 1488, not StateA's 97, because nothing could be read and LoadSettings fell back
  // to its own values.
  EXPECT_EQ(App.font.LetterBase, 1488);
  EXPECT_EQ(App.BookmarkList, nullptr);
  App.Flags = 0x1234;
  SaveSettings();  // every write fails
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // Once the lock is gone, the file still holds StateA; the 0x1234 never reached it.
  EXPECT_EQ(Contents(), before);

  // Damaged: not a database at all, or a database cut short.
  const std::string garbage(5000, 'G');
  // The whole file as StateA left it, used to cut damaged copies from.
  const std::string good = [&] {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_GT(good.size(), 4096u);
  // The copies are a file of 5000 'G' bytes, the first 100 bytes of a real database, and a real
  // database missing its last 100 bytes. The size check above makes sure the last copy keeps its
  // first 4096 bytes whole.
  const std::string damagedFiles[] = {garbage, good.substr(0, 100), good.substr(0, good.size() - 100)};
  for (const std::string& damaged : damagedFiles) {
    {
      std::ofstream out(path_, std::ios::binary | std::ios::trunc);
      out << damaged;
    }
    ResetAppState();
    LoadSettings();
    ExpectSaneState();
    SaveSettings();
    // Only the garbage file is compared afterwards: loading and saving must leave a file that is
    // no database byte for byte as it was.
    if (&damaged == &damagedFiles[0]) {
      std::ifstream in(path_, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage) << "a file that is no database is left alone";
    }
  }

  // A folder that does not exist: nothing can be written.
  setenv("DARVO_REGISTRY", (dir_ + "/no/such/folder/registry").c_str(), 1);
  // Unlike the default location tested below, the folders of an explicit path are not made, so the
  // write reports false.
  EXPECT_FALSE(WriteNumberSetting(u"Flags", 1));
  // The fixture's path is restored, so TearDown saves where it expects.
  setenv("DARVO_REGISTRY", path_.c_str(), 1);
}

// Reads and writes share one connection, kept while it reaches the same file:
// a file emptied in place, replaced by another or removed between two
// settings is followed, never written through a stale connection.
TEST_F(SqliteStoreTest, TheKeptConnectionFollowsTheFile) {
  // The default -1 shows up only when no value could be read.
  auto flags = [] { return ReadNumberSetting(SettingsKey, u"Flags", -1); };
  ASSERT_TRUE(WriteNumberSetting(u"Flags", 5));
  EXPECT_EQ(flags(), 5);

  fs::resize_file(path_, 0);  // emptied in place: the tables are made again
  // The emptied file gives the default, and the next write makes the tables again.
  EXPECT_EQ(flags(), -1);
  ASSERT_TRUE(WriteNumberSetting(u"Flags", 6));
  EXPECT_EQ(flags(), 6);

  const std::string other = dir_ + "/replacement.sqlite3";
  setenv("DARVO_REGISTRY", other.c_str(), 1);
  ASSERT_TRUE(WriteNumberSetting(u"Flags", 9));
  setenv("DARVO_REGISTRY", path_.c_str(), 1);
  EXPECT_EQ(flags(), 6);
  // The replacement's file now sits under the old name. The read must reach it and return its 9,
  // not the 6 held in the file that was renamed over.
  fs::rename(other, path_);  // another file under the same name
  EXPECT_EQ(flags(), 9);
  // The write must land in the new file as well: 10 is stored little-endian as 0a000000.
  ASSERT_TRUE(WriteNumberSetting(u"Flags", 10));
  EXPECT_EQ(Contents()["Software\\Orvanta\\Darvo|Flags"], std::to_string(RegistryNumber) + ":0a000000");

  fs::remove(path_);  // gone: reading creates nothing, writing makes it again
  EXPECT_EQ(flags(), -1);
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_TRUE(WriteNumberSetting(u"Flags", 11));
  EXPECT_EQ(flags(), 11);
}

TEST_F(SqliteStoreTest, DefaultLocationIsUnderTheUsersConfigFolder) {
  // HOME and XDG_CONFIG_HOME are copied into strings, because a later setenv can invalidate the
  // pointer getenv returned.
  const char* oldHome = std::getenv("HOME");
  const std::string home = oldHome ? oldHome : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string config = oldConfig ? oldConfig : "";
  // With no explicit path, the store picks its default location.
  unsetenv("DARVO_REGISTRY");

  // The store goes to XDG_CONFIG_HOME/darvo/registry.sqlite3, and the first write makes the
  // missing folders.
  setenv("XDG_CONFIG_HOME", (dir_ + "/cfg").c_str(), 1);
  EXPECT_EQ(ReadNumberSetting(SettingsKey, u"Flags", 5), 5);
  EXPECT_FALSE(fs::exists(dir_ + "/cfg")) << "reading creates nothing";
  EXPECT_TRUE(WriteNumberSetting(u"Flags", 6));
  EXPECT_TRUE(fs::exists(dir_ + "/cfg/darvo/registry.sqlite3"));
  EXPECT_EQ(ReadNumberSetting(SettingsKey, u"Flags", 5), 6);

  // Without XDG_CONFIG_HOME, the fallback is HOME/.config/darvo/registry.sqlite3.
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", (dir_ + "/home").c_str(), 1);
  EXPECT_TRUE(WriteNumberSetting(u"Flags", 7));
  EXPECT_TRUE(fs::exists(dir_ + "/home/.config/darvo/registry.sqlite3"));

  // The old environment is restored. A variable that was unset before stays unset, since both were
  // changed above.
  if (oldHome) {
    setenv("HOME", home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  if (oldConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("DARVO_REGISTRY", path_.c_str(), 1);
}

TEST_F(SqliteStoreTest, KilledWritersLeaveEveryValueOldOrNew) {
  // These are the contents a save of each state makes on its own, the two answers each value may
  // match after a kill.
  const auto contentsA = SavedContents(StateA);
  const auto contentsB = SavedContents(StateB);
  // Equal sizes mean every name in the killed file can be looked up in both maps.
  ASSERT_EQ(contentsA.size(), contentsB.size());

  Enter(StateA);
  const auto start = std::chrono::steady_clock::now();
  // One save is timed to size the window in which the kill falls.
  SaveSettings();
  const auto saveTime = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(Contents(), contentsA);

  // A kill somewhere inside one to three saves: before, during and after
  // single writes. Rounds go on until enough kills landed inside a write
  // transaction (the case the test is about): such a kill leaves the rollback
  // journal that the writer made in its round. (A journal SQLite found
  // nothing to roll back with may stay from an earlier round; it is not
  // counted again.) Each round checks the store whatever the kill hit.
  const long spanUs = std::max<long>(
      2000, 3 * std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count());
  // A fixed seed repeats the same delays on every run.
  std::mt19937 random(20261211);
  // The span is the larger of 2000 us and three save times; a 1500 us save, for example, gives
  // delays from 0 to 4500 us.
  std::uniform_int_distribution<long> delay(0, spanUs);
  // There are always at least 25 rounds. After that, rounds stop once 5 kills have landed inside a
  // write, and never go past 400.
  constexpr int MinRounds = 25, WantedInWrites = 5, MaxRounds = 400;
  // The rollback journal has the database's name with "-journal" appended.
  const std::string journal = path_ + "-journal";
  int rounds = 0, inWrites = 0, valuesFromB = 0;
  for (; rounds < MaxRounds && (rounds < MinRounds || inWrites < WantedInWrites); ++rounds) {
    std::error_code error;
    // The error_code form reports a missing journal through error instead of throwing.
    const auto earlierJournal = fs::last_write_time(journal, error);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child writes a byte before its first save. The parent starts the delay only after
    // reading it, so the delay counts from a running child rather than from fork.
    if (pid == 0) {
      close(ready[0]);
      const char go = 1;
      if (write(ready[1], &go, 1) != 1) _exit(1);
      for (unsigned i = 0;; ++i) {
        // i = 0 picks StateB, so the first save already changes every value of the stored StateA.
        // The loop only ends when the child is killed.
        Enter(i % 2 ? StateA : StateB);
        SaveSettings();
      }
    }
    close(ready[1]);
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    // SIGKILL cannot be caught, so the child gets no chance to finish or roll back its write.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Ending by a signal confirms the kill, not some other exit, stopped the child.
    ASSERT_TRUE(WIFSIGNALED(status));
    if (fs::file_size(journal, error) > 0 && !error && fs::last_write_time(journal, error) != earlierJournal) {
      ++inWrites;
    }

    // The store opens, and each value is whole: the old or the new one.
    RegistryKey* key = OpenRegistryKey(SettingsKey);
    ASSERT_NE(key, nullptr) << "round " << rounds;
    CloseRegistryKey(key);
    const auto now = Contents();
    // Every name must still be present. A value torn between the two states would equal neither of
    // them and fail below.
    ASSERT_EQ(now.size(), contentsA.size()) << "round " << rounds;
    for (const auto& [name, value] : now) {
      ASSERT_TRUE(value == contentsA.at(name) || value == contentsB.at(name)) << "round " << rounds << " " << name;
      // Values that match B rather than A are counted, for the report only.
      if (value != contentsA.at(name)) ++valuesFromB;
    }
    EXPECT_EQ(IntegrityCheck(path_), "ok");
  }
  EXPECT_GE(inWrites, WantedInWrites) << "too few kills landed inside a write in " << rounds << " rounds";
  // The program itself loads whatever mix was left.
  LoadSettings();
  ExpectSaneState();
  std::printf("[          ] %d kills, %d inside a write; %d values held the other state; one save took %ld us\n",
              rounds, inWrites, valuesFromB,
              static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count()));
}

// darvo-reg against values the program wrote, and the program against values darvo-reg set.
std::string RunTool(const std::string& arguments, int* status) {
  // The tool's path is built from DARVO_BINARY_DIR. popen runs the command through the shell, so
  // the quotes in the arguments keep backslashes and spaces together, and a redirection like
  // 2>/dev/null works.
  const std::string command = std::string(DARVO_BINARY_DIR) + "/tools/darvo-reg/darvo-reg " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // pclose gives a wait status. The tool's exit code is taken from it, and -1 is used when the
  // tool did not exit normally.
  const int result = pclose(pipe);
  *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return out;
}

TEST_F(SqliteStoreTest, DarvoRegReadsAndSetsWhatTheProgramUses) {
  // StateB is saved without LoadSettings, so the tool sees no program path.
  Enter(StateB);
  SaveSettings();
  int status = -1;
  const struct {
    const char* arguments;
    const char* out;
    int status;
  } cases[] = {
      {"get 'Software\\Orvanta\\Darvo' Bookmarks", "05000700090065000000\n", 0},
      {"get 'SOFTWARE\\orvanta\\darvo' flags", "4294967295\n", 0},
      {"get 'Software\\Orvanta\\Darvo' FontName", "\xD7\x93\xD7\x95\xD7\x93 Bet Bet\n", 0},
      {"get 'Software\\Orvanta\\Darvo' Missing", "", 1},
      {"get 'software\\Orvanta' Flags", "", 1},
      {"set 'software\\Orvanta' FullScreen number 0x10", "", 0},
      {"set 'Software\\Orvanta\\Darvo' FontSize text 1a", "", 0},
      {"set 'Software\\Orvanta\\Darvo' SearchString binary 414200", "", 0},
      {"set 'Software\\Orvanta\\Darvo' Lesson number 12x", "", 64},
      {"set 'Software\\Orvanta\\Darvo' Lesson binary 123", "", 64},
      {"delete 'Software\\Orvanta\\Darvo' LastPosition", "", 0},
      {"delete 'Software\\Orvanta\\Darvo' LastPosition", "", 1},
      {"frobnicate", "", 64},
  };
  // The cases expect status 1 when a key or value is missing, and 64 for a malformed command or
  // value, such as "12x" as a number or "123", an odd count of hex digits, as binary.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Standard error is discarded, so only the tool's standard output is compared.
    EXPECT_EQ(RunTool(std::string(c.arguments) + " 2>/dev/null", &status), c.out);
    EXPECT_EQ(status, c.status);
  }
  // The list is tab-separated: key, name, type, value. The key keeps the spelling it was created
  // with.
  const std::string list = RunTool("list", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(list.find("Software\\Orvanta\\Darvo\tFlags\tnumber\t4294967295\n"), std::string::npos) << list;
  EXPECT_NE(list.find("software\\Orvanta\tFullScreen\tnumber\t16\n"), std::string::npos) << list;
  EXPECT_NE(list.find("Software\\Orvanta\\Darvo\tFontSize\ttext\t1a\n"), std::string::npos) << list;

  // The tool set FullScreen as the number 0x10, and the program reads it back as 16.
  EXPECT_EQ(ReadNumberSetting(GlobalKey, u"FullScreen", 0), 16);
  ResetAppState();
  LoadSettings();
  EXPECT_EQ(App.font.Size, 59);
  // The binary value 41 42 00 loads as the zero-ended ASCII string "AB". The deleted LastPosition
  // loads as 0.
  EXPECT_STREQ(reinterpret_cast<const char*>(App.SearchString), "AB");
  EXPECT_EQ(App.LastPosition, 0);
}

}  // namespace
