// SPDX-License-Identifier: MIT
#include "settings/settings_store.h"

#include <cstring>
#include <initializer_list>

#include "documents/allocator.h"
#include "platform/drawing.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "platform/windows.h"
#include "settings/bookmarks.h"
#include "core/app_state.h"
#include "textpane/text_pane.h"

namespace {

// Module paths longer than this are cut.
constexpr std::size_t ModulePathUnits = 260;

// A zeroed buffer of size bytes from the allocate-or-abort service; nullptr
// only when the program is being ended for want of memory.
uint8_t* ZeroedBuffer(std::size_t size) {
  uint8_t* buffer = static_cast<uint8_t*>(AllocateOrAbort(size));
  if (buffer) std::memset(buffer, 0, size);
  return buffer;
}

// Reads the value name of SettingsKey into a zeroed buffer of
// bufferSize(reported size) bytes. nullptr when the key or value is missing,
// the read fails or no memory can be had.
template <typename SizeFn>
uint8_t* ReadSetting(const char16_t* name, SizeFn bufferSize, uint32_t* count) {
  // Queries the value's size first, sizes the buffer from it through bufferSize, then reads at
  // most that size, so any extra room bufferSize adds stays zero.
  RegistryKey* key = OpenRegistryKey(SettingsKey);
  if (!key) return nullptr;
  RegistryValueType type;
  uint32_t size = 0;
  uint8_t* buffer = nullptr;
  if (QueryRegistryValue(key, name, &type, &size) == 0) {
    buffer = ZeroedBuffer(bufferSize(size));
    // read starts as the reported size, not the buffer size; the read replaces it with the byte
    // count actually read.
    uint32_t read = size;
    if (buffer && ReadRegistryValue(key, name, buffer, &read) != 0) {
      MemFree(buffer);
      buffer = nullptr;
    }
    // count gets the read count even when the read failed; ReadBinarySetting sets it to 0 in that
    // case.
    if (count) *count = read;
  }
  // The key is closed on every path once it was opened.
  CloseRegistryKey(key);
  return buffer;
}

// Little-endian: bytes 10 00 00 00 give 16, and FF FF FF FF give -1. The top byte is widened to
// uint32_t so its shift by 24 cannot reach an int's sign bit.
int32_t ReadInt32(const uint8_t* bytes) {
  return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Low byte first, the inverse of ReadInt32; -1 writes four FF bytes.
void WriteInt32(uint8_t* bytes, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The stored main-window place, when it is one the window can take.
void LoadWindowPlace() {
  // Cleared first, so a missing, short or rejected value leaves the place unknown, and
  // SaveWindowPlace then writes nothing.
  App.WindowPlaceKnown = 0;
  uint32_t count = 0;
  uint8_t* bytes = ReadBinarySetting(u"WindowPlacement", &count);
  if (!bytes) return;
  // Exactly four 4-byte numbers; any other length is ignored.
  if (count == 16) {
    const int32_t left = ReadInt32(bytes), top = ReadInt32(bytes + 4);
    const int32_t width = ReadInt32(bytes + 8), height = ReadInt32(bytes + 12);
    const auto inRange = [](int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; };
    if (inRange(width, PlaceMinimumSize, PlaceMaximumSize) && inRange(height, PlaceMinimumSize, PlaceMaximumSize) &&
        inRange(left, -PlaceCoordinateLimit, PlaceCoordinateLimit) &&
        inRange(top, -PlaceCoordinateLimit, PlaceCoordinateLimit)) {
      // Stored as width and height, kept as right and bottom: left 10 and width 300 give right
      // 310.
      App.WindowPlace = Rect{left, top, left + width, top + height};
      App.WindowPlaceKnown = 1;
    }
  }
  MemFree(bytes);
}

void SaveWindowPlace() {
  // An unknown place is not written, so whatever place is stored stays as it is.
  if (!App.WindowPlaceKnown) return;
  uint8_t bytes[16];
  WriteInt32(bytes, App.WindowPlace.Left);
  WriteInt32(bytes + 4, App.WindowPlace.Top);
  // Width and height are derived back from the rectangle, the inverse of LoadWindowPlace.
  WriteInt32(bytes + 8, App.WindowPlace.Right - App.WindowPlace.Left);
  WriteInt32(bytes + 12, App.WindowPlace.Bottom - App.WindowPlace.Top);
  WriteBinarySetting(u"WindowPlacement", bytes, sizeof bytes);
}

// Counts the units before the first zero; text must be terminated.
uint32_t TextLength(const char16_t* text) {
  uint32_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

int ReadNumberSetting(const char16_t* key, const char16_t* name, int defaultValue) {
  RegistryKey* opened = OpenRegistryKey(key);
  if (!opened) return defaultValue;
  RegistryValueType type;
  uint32_t size = 0;
  int result = defaultValue;
  if (QueryRegistryValue(opened, name, &type, &size) == 0) {
    if (type == RegistryNumber) {
      // A number shorter than 4 bytes (edited by hand) reads zero-extended; a
      // longer one does not fit and gives the default.
      uint8_t bytes[4] = {0, 0, 0, 0};
      uint32_t read = sizeof bytes;
      if (ReadRegistryValue(opened, name, bytes, &read) == 0)
        result = static_cast<int>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    } else {
      // Taken as UTF-16 decimal text. The buffer has room for twice the data
      // and a zero unit beyond it, so the digits end inside it even when the
      // stored text has no terminator.
      const std::size_t units = size + 1u;
      // For example, "42" stored without its terminator is 4 bytes. The buffer then has 10 bytes,
      // only 4 are read, and unit 2 is zero, which ends the loop.
      uint8_t* buffer = ZeroedBuffer(units * 2);
      uint32_t read = size;
      if (buffer && ReadRegistryValue(opened, name, buffer, &read) == 0) {
        // Unsigned arithmetic wraps where an int would overflow.
        uint32_t value = 0;
        for (std::size_t i = 0; i < units; ++i) {
          const uint32_t unit = buffer[2 * i] | buffer[2 * i + 1] << 8;
          if (unit == 0) break;
          // For "42": 0 × 10 + 4 = 4, then 4 × 10 + 2 = 42.
          value = value * 10u + unit - u'0';
        }
        // A value above the int range comes out negative, so "4294967295" reads -1.
        result = static_cast<int>(value);
      }
      MemFree(buffer);
    }
  }
  // Closed whether or not the value was found.
  CloseRegistryKey(opened);
  return result;
}

int ReadNumberSettingWithin(const char16_t* key, const char16_t* name, int defaultValue, int max, int outOfRange) {
  const int value = ReadNumberSetting(key, name, defaultValue);
  // With max 400, a stored 500 or -3 both give outOfRange.
  return value >= 0 && value <= max ? value : outOfRange;
}

char16_t* ReadTextSetting(const char16_t* name) {
  // Twice the stored size and one more zero unit: a text without its
  // terminator still ends inside the buffer.
  uint8_t* buffer = ReadSetting(name, [](uint32_t size) { return (size + std::size_t{1}) * 2; }, nullptr);
  return reinterpret_cast<char16_t*>(buffer);
}

uint8_t* ReadBinarySetting(const char16_t* name, uint32_t* count) {
  uint32_t read = 0;
  // A zero-length value still gets a one-byte buffer, so nullptr keeps meaning missing or
  // unreadable.
  uint8_t* buffer = ReadSetting(name, [](uint32_t size) { return size ? std::size_t{size} : std::size_t{1}; }, &read);
  // A failed read reports 0 bytes, not ReadSetting's count.
  if (count) *count = buffer ? read : 0;
  return buffer;
}

uint8_t* ReadBinarySetting(const char16_t* name) {
  return ReadBinarySetting(name, nullptr);
}

namespace {

template <typename SetFn>
bool WriteSetting(SetFn set) {
  // The key is created when absent, so writes also work when nothing was stored before.
  RegistryKey* key = CreateRegistryKey(SettingsKey);
  if (!key) return false;
  // A setter returning 0 means the value was set.
  const bool done = set(key) == 0;
  CloseRegistryKey(key);
  return done;
}

}  // namespace

bool WriteNumberSetting(const char16_t* name, uint32_t value) {
  return WriteSetting([&](RegistryKey* key) { return SetRegistryNumber(key, name, value); });
}

bool WriteTextSetting(const char16_t* name, const char16_t* text) {
  // "ab" is stored as 6 bytes: two units and the zero.
  const uint32_t size = (TextLength(text) + 1) * 2;
  return WriteSetting([&](RegistryKey* key) { return SetRegistryText(key, name, text, size); });
}

bool WriteBinarySetting(const char16_t* name, const void* bytes, uint32_t count) {
  return WriteSetting([&](RegistryKey* key) { return SetRegistryBinary(key, name, bytes, count); });
}

bool WriteBinarySetting(const char16_t* name, const uint8_t* string) {
  const uint32_t count = static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(string))) + 1;
  return WriteBinarySetting(name, string, count);
}

void LoadSettings() {
  char16_t modulePath[ModulePathUnits];
  // The path is rewritten at every start; an empty or failed module path is skipped.
  if (GetModulePath(modulePath, ModulePathUnits) > 0 && modulePath[0] != 0)
    WriteTextSetting(u"Program Path", modulePath);

  if (char16_t* face = ReadTextSetting(u"FontName")) {
    // An empty stored face keeps the face App.font already holds.
    if (face[0] != 0) {
      std::size_t i = 0;
      // Copies at most 31 units, then a zero.
      for (; i < 31 && face[i] != 0; ++i) App.font.Face[i] = face[i];
      App.font.Face[i] = 0;
    }
    MemFree(face);
  }

  uint32_t count = 0;
  if (uint8_t* pattern = ReadBinarySetting(u"SearchString", &count)) {
    if (count > 0 && pattern[0] != 0) {
      uint32_t i = 0;
      // Stops at 33 bytes, at the value's byte count or at a zero, whichever comes first, so no
      // byte past the value is read.
      for (; i < 33 && i < count && pattern[i] != 0; ++i) App.SearchString[i] = pattern[i];
      App.SearchString[i] = 0;
    }
    MemFree(pattern);
  }

  App.font.Size = ReadNumberSettingWithin(SettingsKey, u"FontSize", 0, MaxFontSize, 0);
  App.font.LetterBase = ReadNumberSetting(SettingsKey, u"FontAsciiBase", 1488);
  // These casts keep the low 16 bits of the stored number.
  App.LastPosition = static_cast<uint16_t>(ReadNumberSetting(SettingsKey, u"LastPosition", 0));
  App.Flags = static_cast<uint32_t>(ReadNumberSetting(SettingsKey, u"Flags", static_cast<int>(DefaultFlags)));
  App.Lesson = static_cast<uint16_t>(ReadNumberSetting(SettingsKey, u"Lesson", 0));

  // Any icon already held is released before its slot is reloaded from resources 201 to 203.
  for (int i = 0; i < 3; ++i) {
    FreeBitmap(App.IndexBitmaps[i]);
    App.IndexBitmaps[i] = LoadBitmapResource(201 + i);
  }

  App.BottomSection = ReadNumberSetting(SettingsKey, u"BottomSection", 12);
  App.BottomSectionLastPosition =
      static_cast<uint16_t>(ReadNumberSetting(SettingsKey, u"BottomSectionLastPosition", 0));

  LoadBookmarks();
  LoadWindowPlace();
  // Set last: if loading stops before this point, WriteSettings writes nothing.
  App.SettingsLoaded = 1;
}

void WriteSettings() {
  if (!App.SettingsLoaded) return;
  // Cleared before any write, so a second call does nothing.
  App.SettingsLoaded = 0;

  // An empty pattern, face, size, base or lesson is not written, and the stored value stays.
  if (App.SearchString[0] != 0) {
    uint8_t pattern[sizeof App.SearchString];
    std::memcpy(pattern, App.SearchString, sizeof pattern);
    // The last byte is forced to zero so the string write's length scan ends inside the copy.
    pattern[sizeof pattern - 1] = 0;
    WriteBinarySetting(u"SearchString", pattern);
  }
  if (App.font.Face[0] != 0) {
    char16_t face[32];
    std::memcpy(face, App.font.Face, sizeof face);
    face[31] = 0;
    WriteTextSetting(u"FontName", face);
  }
  if (App.font.Size != 0) WriteNumberSetting(u"FontSize", static_cast<uint32_t>(App.font.Size));
  if (App.font.LetterBase != 0) WriteNumberSetting(u"FontAsciiBase", static_cast<uint32_t>(App.font.LetterBase));
  // The top pane's first visible line is stored as LastPosition, which LoadSettings reads back.
  if (App.TopPane) WriteNumberSetting(u"LastPosition", App.TopPane->FirstVisible);
  WriteNumberSetting(u"Flags", App.Flags);
  if (App.Lesson != 0) WriteNumberSetting(u"Lesson", App.Lesson);
  WriteNumberSetting(u"BottomSection", static_cast<uint32_t>(App.BottomSection));
  if (App.BottomPane) WriteNumberSetting(u"BottomSectionLastPosition", App.BottomPane->FirstVisible);
  SaveBookmarks();
  SaveWindowPlace();
}

void SaveSettings() {
  // WriteSettings runs before the panes are destroyed, because it reads their FirstVisible.
  for (Bitmap*& bitmap : App.IndexBitmaps) {
    FreeBitmap(bitmap);
    bitmap = nullptr;
  }
  WriteSettings();
  for (TextPane** pane : {&App.TopPane, &App.BottomPane}) {
    if (!*pane) continue;
    // ActivePane is cleared so it does not keep pointing at a destroyed pane.
    if (App.ActivePane == *pane) App.ActivePane = nullptr;
    DestroyTextPane(*pane);
    *pane = nullptr;
  }
  // Bookmarks are freed only after SaveBookmarks inside WriteSettings has used them, and quitting
  // is posted last.
  FreeBookmarks();
  PostQuit(0);
}
