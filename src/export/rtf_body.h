// Right-to-left RTF made from the export text: the fixed header, separator and
// trailer, and the body, whose non-ASCII characters are Unicode escapes.
#pragma once

#include <cstddef>
#include <cstdint>

// The fixed pieces, single-byte text ending with CR LF.
// Font 0 Hebrew (character set 177, code page 1255, "David"); colours black,
// white, red; a right-to-left, right-aligned document at 10 points; no
// fallback bytes after Unicode escapes.
extern const char RtfHeader[];
constexpr size_t RtfHeaderLength = 180;
// A centred, bold, red 36-point row of five asterisks and an empty paragraph,
// then right alignment, 10 points and black again: what joins appended RTF.
extern const char RtfSeparator[];
constexpr size_t RtfSeparatorLength = 52;
extern const char RtfParagraphBreak[];  // "\par\par" CR LF
constexpr size_t RtfParagraphBreakLength = 10;
extern const char RtfTrailer[];  // "}" CR LF
constexpr size_t RtfTrailerLength = 3;

// A Hebrew presentation form and its full canonical decomposition (unused places 0).
struct DecompositionRow {
  uint16_t CodePoint;
  uint16_t Parts[3];
};

// The presentation forms U+FB2A..U+FB4B, ended by a row whose code point is 0.
extern const DecompositionRow DecompositionTable[];

// The row of codePoint, or nullptr (always for U+05EA and below).
const DecompositionRow* FindDecomposition(uint16_t codePoint);

// The most bytes WriteRtfBody writes for the zero-terminated text.
size_t RtfBodyLength(const char16_t* text);

// Writes the body for text into output (RtfBodyLength(text) bytes at least,
// no zero added) and returns the count written.
size_t WriteRtfBody(const char16_t* text, char* output);

// A new body for text, zero-terminated, in a block of RtfBodyLength(text) + 1
// bytes from AllocateOrAbort; *length gets the bytes before the zero. nullptr
// only when the program is ending for lack of memory.
char* MakeRtfBody(const char16_t* text, size_t* length);
