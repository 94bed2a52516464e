// SPDX-License-Identifier: MIT
// The bookmarks group: index records made at run time from the bookmark list,
// put in front of the index document before the view lays it out. Its header
// is key 0x8877 (group 2167), StyleByte 0xC1 (visible, open), level 1, with
// BookmarksHeading as its text; one leaf per bookmarked lesson the index has
// a leaf for, in the list's order: key lesson | KeyLeaf, StyleByte 0x81
// (visible), level 2, the index leaf's text.
#pragma once

#include <cstddef>
#include <cstdint>

// The header's key and its group id.
constexpr uint16_t BookmarksGroupKey = 0x8877;
constexpr int32_t BookmarksGroupId = 0x0877;

// The heading: "סימן" in the letter code, stored reversed as index texts are.
extern const uint8_t BookmarksHeading[4];

// The longest index document the view can address: its text offsets are
// 16 bits. The group stops adding leaves before the joined document would
// pass it.
constexpr size_t MaxIndexDocumentBytes = 0xFFFF;

// Bytes of a document's records up to its terminator (not counted); 0 for nullptr.
size_t IndexRecordsSize(const uint8_t* document);

// The index record with key, searched from the document's first record; nullptr when none.
const uint8_t* FindIndexRecord(const uint8_t* document, uint16_t key);

// A new buffer holding the group (header, leaves, five zero bytes) for the
// current bookmark list, or nullptr when memory runs out. Without an index
// document it is the header alone.
uint8_t* BuildBookmarksGroup(const uint8_t* index);

// One document: the records of first, then those of second, then five zero
// bytes. Both are consumed. A missing one gives the other; when the joined
// buffer cannot be had (or would be too long), first is freed and second returned.
uint8_t* JoinIndexDocuments(uint8_t* first, uint8_t* second);

// The index document with the bookmarks group in front when there are
// bookmarks (and memory for it); otherwise index unchanged. index is consumed.
uint8_t* PrependBookmarks(uint8_t* index);
