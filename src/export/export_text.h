// The export text: an article document as UTF-16 lines, one per record, as
// Copy and Append put it on the clipboard.
//
// A text record gives its display text and then one space per pixel of its
// indent; a rule gives a row of dashes; every record ends with CR LF, and a
// record with a blank line after it with a second CR LF. A zero unit ends the text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "documents/letter_code.h"

// The dashes a rule with parameter param exports: param for 0..160, twice
// (param - 160) for 161..255 (the same share of the pane as on screen).
uint32_t RuleDashCount(uint8_t param);

// The size in bytes of a buffer that always holds the export text of document
// (an article document ended by a zero StyleByte), and the buffer itself in
// *buffer, from AllocateOrAbort (the caller frees it with MemFree; nullptr
// only when the program is ending for lack of memory).
uint32_t MeasureDocumentText(const uint8_t* document, char16_t** buffer);

// Writes the export text of document into buffer (size bytes), its letters
// shaped by shape. Returns 0, or 1 when the text would not fit: then nothing
// past the buffer is touched and "(obuf > (start + size))" is shown over the
// main window. 1 also when the display text cannot be made (out of memory).
int DocumentToText(const uint8_t* document, char16_t* buffer, uint32_t size, LetterShape shape);

// Writes the dashes of the rule record at record; returns the position after them.
char16_t* RuleDashes(const uint8_t* record, char16_t* output);
