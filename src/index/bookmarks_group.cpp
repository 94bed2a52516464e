// SPDX-License-Identifier: MIT
#include "index/bookmarks_group.h"

#include <cstring>

#include "core/app_state.h"
#include "documents/record_format.h"
#include "platform/memory.h"

// Builds the bookmarks group as index records and joins it in front of the index document.
// BuildBookmarksGroup looks up each bookmarked lesson's leaf in the index twice. The first pass
// sizes the group within the bytes MaxIndexDocumentBytes leaves beside the index, and the second
// writes it. Both passes walk the same prefix of the list, so they pick the same leaves.
// JoinIndexDocuments then copies both record runs into one buffer and takes ownership of both
// inputs.
const uint8_t BookmarksHeading[4] = {'p', 'o', 'j', 'r'};

namespace {

// The header holds a 2-byte key, the StyleByte, the level, the heading and a zero: 9 bytes.
constexpr size_t HeaderBytes = 4 + sizeof BookmarksHeading + 1;
// Five zeros make a whole empty record, and its zero StyleByte ends the document.
constexpr size_t TerminatorBytes = 5;
constexpr uint8_t HeaderStyle = 0xC1;  // visible, open, plain
constexpr uint8_t LeafStyle = 0x81;    // visible, plain
constexpr uint8_t HeaderLevel = 1;
constexpr uint8_t LeafLevel = 2;

// The index leaf a bookmark entry gets its text from, or nullptr.
const uint8_t* LeafOf(const uint8_t* index, uint16_t entry) {
  return FindIndexRecord(index, static_cast<uint16_t>(entry | KeyLeaf));
}

uint8_t* WriteRecord(uint8_t* out, uint16_t key, uint8_t style, uint8_t level, const uint8_t* text, size_t length) {
  *out++ = static_cast<uint8_t>(key & 0xFF);
  *out++ = static_cast<uint8_t>(key >> 8);
  *out++ = style;
  *out++ = level;
  std::memcpy(out, text, length);
  out += length;
  *out++ = 0;
  return out;
}

}  // namespace

size_t IndexRecordsSize(const uint8_t* document) {
  if (!document) return 0;
  const uint8_t* record = document;
  while (IndexStyle(record) != 0) record = NextIndexRecord(record);
  return static_cast<size_t>(record - document);
}

const uint8_t* FindIndexRecord(const uint8_t* document, uint16_t key) {
  if (!document) return nullptr;
  for (const uint8_t* record = document; IndexStyle(record) != 0; record = NextIndexRecord(record)) {
    if (IndexKey(record) == key) return record;
  }
  return nullptr;
}

uint8_t* BuildBookmarksGroup(const uint8_t* index) {
  // Sizing: the leaves that fit beside the index in a document the view can
  // address (a list edited by hand may hold tens of thousands of entries).
  const size_t indexBytes = IndexRecordsSize(index);
  // Example: an index of 65000 bytes leaves 65535 - 65000 - 5 = 530 bytes. After the 9-byte
  // header, leaves of 20 bytes fit 26 times (529 bytes), and the 27th stops the loop.
  const size_t room = MaxIndexDocumentBytes > indexBytes + TerminatorBytes
                          ? MaxIndexDocumentBytes - indexBytes - TerminatorBytes
                          : 0;
  size_t size = HeaderBytes;
  uint32_t taken = 0;  // entries of the list the group covers
  const uint16_t* list = App.BookmarkList;
  const uint32_t count = list ? App.BookmarkCount : 0;
  for (; taken < count; ++taken) {
    const uint8_t* leaf = LeafOf(index, list[taken]);
    // A bookmark without a leaf in the index is skipped but still counted in taken, so the writing
    // loop passes over it too.
    if (!leaf) continue;
    // This size equals 4 + text length + 1, exactly what WriteRecord writes for the leaf below.
    const size_t bytes = IndexRecordSize(leaf);
    if (size + bytes > room) break;
    size += bytes;
  }

  uint8_t* group = static_cast<uint8_t*>(MemAlloc(size + TerminatorBytes));
  if (!group) return nullptr;
  uint8_t* out = WriteRecord(group, BookmarksGroupKey, HeaderStyle, HeaderLevel, BookmarksHeading,
                             sizeof BookmarksHeading);
  for (uint32_t i = 0; i < taken; ++i) {
    const uint8_t* leaf = LeafOf(index, list[i]);
    if (!leaf) continue;
    const uint8_t* text = IndexText(leaf);
    out = WriteRecord(out, static_cast<uint16_t>(list[i] | KeyLeaf), LeafStyle, LeafLevel, text,
                      std::strlen(reinterpret_cast<const char*>(text)));
  }
  std::memset(out, 0, TerminatorBytes);
  return group;
}

uint8_t* JoinIndexDocuments(uint8_t* first, uint8_t* second) {
  if (!second) return first;
  if (!first) return second;
  const size_t firstBytes = IndexRecordsSize(first);
  const size_t secondBytes = IndexRecordsSize(second);
  const size_t total = firstBytes + secondBytes + TerminatorBytes;
  uint8_t* joined = total <= MaxIndexDocumentBytes ? static_cast<uint8_t*>(MemAlloc(total)) : nullptr;
  // When the join cannot be made, second is kept. PrependBookmarks passes the index as second, so
  // the index is still shown, without the group.
  if (!joined) {
    MemFree(first);
    return second;
  }
  std::memcpy(joined, first, firstBytes);
  std::memcpy(joined + firstBytes, second, secondBytes);
  std::memset(joined + firstBytes + secondBytes, 0, TerminatorBytes);
  MemFree(first);
  MemFree(second);
  return joined;
}

uint8_t* PrependBookmarks(uint8_t* index) {
  if (!App.BookmarkList || App.BookmarkCount == 0) return index;
  uint8_t* group = BuildBookmarksGroup(index);
  if (!group) return index;
  return JoinIndexDocuments(group, index);
}
