// The clipboard: blocks of data under numbered formats. The program opens it
// for one exchange at a time; what it hands over while it is open becomes the
// clipboard's content when it closes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/handles.h"

// The standard format for Unicode text: UTF-16 units up to a zero unit.
constexpr uint32_t ClipboardUnicodeText = 13;

// Opens the clipboard for owner (may be nullptr); false when it cannot be had.
// The calls below work only while it is open.
bool OpenClipboard(Window* owner);

// Takes every format off the clipboard; false when it is not open.
bool EmptyClipboard();

// Ends the exchange; what was emptied and handed over now stands on the clipboard.
void CloseClipboard();

// The data of format on the clipboard and its size in bytes (*size), or
// nullptr (size 0) when there is none or the clipboard is not open. The data
// stays the clipboard's and is valid until CloseClipboard; it need not end with a zero.
const void* ClipboardData(uint32_t format, size_t* size);

// Hands the first size bytes of block (from MemAlloc) over under format; the
// clipboard owns the block from now on, also when it refuses it. Returns false
// when the clipboard is not open or the format is unknown.
bool SetClipboardBlock(uint32_t format, void* block, size_t size);

// The number of the format called name (the same number for the same name,
// case ignored), registering it on first use; 0 when it cannot be registered.
uint32_t RegisterClipboardFormat(const char16_t* name);
