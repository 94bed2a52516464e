// SPDX-License-Identifier: MIT
#include "settings/bookmarks.h"

#include <bit>
#include <cstring>
#include <vector>

#include "documents/allocator.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "settings/settings_store.h"
#include "core/app_state.h"

// The list is kept in memory exactly as it is stored.
static_assert(std::endian::native == std::endian::little, "bookmarks are stored as little-endian units");

namespace {

// BookmarkCount is 16 bits: a loaded list keeps at most this many entries, so
// that one more can still be added and counted.
constexpr uint32_t MaxLoadedBookmarks = 0xFFFE;

// The stored list, terminated, in a new block (nullptr when none is stored).
// A whole list ends with its one 0 unit. A value edited by hand may hold a 0
// early, no 0 at all, or an odd byte: the whole units before the first 0 are
// kept. *count is the number of entries.
uint16_t* ReadStoredList(uint32_t* count) {
  *count = 0;
  uint32_t bytes = 0;
  uint8_t* stored = ReadBinarySetting(u"Bookmarks", &bytes);
  if (!stored) return nullptr;
  const uint32_t units = bytes / 2;
  uint16_t* list = reinterpret_cast<uint16_t*>(stored);
  uint32_t n = 0;
  while (n < units && n < MaxLoadedBookmarks && list[n] != 0) ++n;
  if (n == units) {
    // No room for the terminator: take a buffer one unit longer.
    uint16_t* longer = static_cast<uint16_t*>(AllocateOrAbort((n + std::size_t{1}) * 2));
    if (longer && n) std::memcpy(longer, list, n * std::size_t{2});
    MemFree(stored);
    if (!longer) return nullptr;
    list = longer;
  }
  list[n] = 0;
  *count = n;
  return list;
}

std::vector<uint16_t> Entries(const uint16_t* list) {
  std::vector<uint16_t> entries;
  for (const uint16_t* entry = list; entry && *entry != 0; ++entry) entries.push_back(*entry);
  return entries;
}

// Another copy stored its list since this one loaded it: that list is kept,
// less what this copy removed, and what this copy added follows it.
std::vector<uint16_t> Merged(const std::vector<uint16_t>& stored, const std::vector<uint16_t>& loaded,
                             const std::vector<uint16_t>& ours) {
  std::vector<bool> inLoaded(0x10000), inOurs(0x10000), taken(0x10000);
  for (const uint16_t lesson : loaded) inLoaded[lesson] = true;
  for (const uint16_t lesson : ours) inOurs[lesson] = true;
  std::vector<uint16_t> merged;
  auto take = [&](uint16_t lesson) {
    if (taken[lesson] || merged.size() >= MaxLoadedBookmarks) return;
    taken[lesson] = true;
    merged.push_back(lesson);
  };
  for (const uint16_t lesson : stored)
    if (inOurs[lesson] || !inLoaded[lesson]) take(lesson);
  for (const uint16_t lesson : ours)
    if (!inLoaded[lesson]) take(lesson);
  return merged;
}

}  // namespace

void FreeBookmarks() {
  MemFree(App.BookmarkList);
  App.BookmarkList = nullptr;
  App.BookmarkCount = 0;
  MemFree(App.LoadedBookmarks);
  App.LoadedBookmarks = nullptr;
}

void LoadBookmarks() {
  FreeBookmarks();
  uint32_t count = 0;
  App.BookmarkList = ReadStoredList(&count);
  App.BookmarkCount = static_cast<uint16_t>(count);
  if (!App.BookmarkList) return;
  const std::size_t bytes = (count + std::size_t{1}) * 2;
  App.LoadedBookmarks = static_cast<uint16_t*>(AllocateOrAbort(bytes));
  if (App.LoadedBookmarks) std::memcpy(App.LoadedBookmarks, App.BookmarkList, bytes);
}

void SaveBookmarks() {
  // Normally the stored list is still the one loaded, and this copy's list is
  // written as it is. A list another copy stored meanwhile is merged with it.
  uint32_t storedCount = 0;
  uint16_t* stored = ReadStoredList(&storedCount);
  const std::vector<uint16_t> now = Entries(stored), loaded = Entries(App.LoadedBookmarks);
  MemFree(stored);
  if (stored && now != loaded) {
    std::vector<uint16_t> merged = Merged(now, loaded, Entries(App.BookmarkList));
    merged.push_back(0);
    WriteBinarySetting(u"Bookmarks", merged.data(), static_cast<uint32_t>(merged.size() * 2));
  } else if (App.BookmarkList) {
    WriteBinarySetting(u"Bookmarks", App.BookmarkList, (App.BookmarkCount + 1u) * 2u);
  } else {
    const uint16_t none = 0;
    WriteBinarySetting(u"Bookmarks", &none, sizeof none);
  }
}

bool IsBookmarked() {
  if (!App.BookmarkList || App.BookmarkCount == 0) return false;
  for (const uint16_t* entry = App.BookmarkList; *entry != 0; ++entry)
    if (*entry == App.Lesson) return true;
  return false;
}

void AddBookmark() {
  // 0 would end the list; a full count cannot grow.
  if (App.Lesson == 0 || App.BookmarkCount == 0xFFFF || IsBookmarked()) return;
  const std::size_t count = App.BookmarkCount;
  uint16_t* longer = static_cast<uint16_t*>(MemAlloc((count + 2) * 2));
  if (!longer) return;
  if (App.BookmarkList && count) std::memcpy(longer, App.BookmarkList, count * 2);
  MemFree(App.BookmarkList);
  longer[count] = App.Lesson;
  longer[count + 1] = 0;
  App.BookmarkList = longer;
  App.BookmarkCount = static_cast<uint16_t>(count + 1);
}

void RemoveBookmark() {
  if (!App.BookmarkList) return;
  uint16_t* kept = App.BookmarkList;
  for (const uint16_t* entry = App.BookmarkList; *entry != 0; ++entry) {
    if (*entry == App.Lesson) {
      if (App.BookmarkCount) --App.BookmarkCount;
    } else {
      *kept++ = *entry;
    }
  }
  *kept = 0;
}

void ToggleBookmark(bool isBookmarked) {
  if (!isBookmarked) {
    AddBookmark();
    return;
  }
  if (!App.DontAskRemove) {
    const int answer = ShowMessageBox(App.MainWindow, u"Remove Bookmark?\n\nCancel - Don't ask again", u"Bookmark",
                                      BoxButtonsYesNoCancel);
    if (answer == AnswerNo) return;
    if (answer == AnswerCancel) App.DontAskRemove = 1;
  }
  RemoveBookmark();
}
