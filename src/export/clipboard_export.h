// Copy and Append to ClipBoard: the active pane's document on the clipboard,
// as Unicode text with a single-byte letter base (up to 256), as right-to-left
// RTF under "Rich Text Format" with the Unicode base. The RTF goes with the
// same text as Unicode text, for programs that paste plain text only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "documents/letter_code.h"

struct TextPane;

// Whether an export replaces the clipboard's content (Copy) or adds to it (Append to ClipBoard).
enum ClipboardAction : uint8_t {
  ClipboardReplace,
  ClipboardAppend,
};

// The letter shape of the export text: the screen's base, and with a base
// above 256 the opposite of the screen's Reverse choice (the Unicode text of
// a word processor runs right to left by itself, so it wants reading order
// exactly where the screen shows display order).
LetterShape ExportLetters();

// Copy or Append to ClipBoard of pane's document; nothing for a missing pane
// or a pane without a document.
void ExportToClipboard(TextPane* pane, ClipboardAction action);

// The same for an article document (ended by a zero StyleByte).
void ExportDocumentToClipboard(const uint8_t* document, ClipboardAction action);

// Puts the zero-terminated export text on the clipboard; ClipboardAppend puts
// it after the Unicode text already there (nothing between the two). With a letter
// base above 256 it goes as RTF instead (PutRtfOnClipboard).
void PutTextOnClipboard(const char16_t* text, ClipboardAction action);

// Puts text on the clipboard as RTF (header, body, trailer); ClipboardAppend
// joins it to the RTF already there with the separator instead of a header.
void PutRtfOnClipboard(const char16_t* text, ClipboardAction action);

// A copy (from AllocateOrAbort, no zero added; the caller frees it) of the
// clipboard's data in format, measured up to its first zero unit (Unicode
// text) or zero byte (any other format) and never past the data, with its
// size in bytes in *size. nullptr (size 0) when the clipboard does not open
// or holds nothing in that format.
uint8_t* ReadClipboardCopy(uint32_t format, size_t* size);
