#include "export/rtf_body.h"

#include "documents/allocator.h"

const char RtfHeader[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset177\\cpg1255 David;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;}"
    "\\rtldoc\\pard\\rtlpar\\qr\\lang1033\\f0\\fs20\\uc0\r\n";
const char RtfSeparator[] = "\\qc\\cf2\\fs72\\b*  *  *  *  *\\b0\\par\\par\\qr\\fs20\\cf0\r\n";
const char RtfParagraphBreak[] = "\\par\\par\r\n";
const char RtfTrailer[] = "}\r\n";

static_assert(sizeof(RtfHeader) - 1 == RtfHeaderLength);
static_assert(sizeof(RtfSeparator) - 1 == RtfSeparatorLength);
static_assert(sizeof(RtfParagraphBreak) - 1 == RtfParagraphBreakLength);
static_assert(sizeof(RtfTrailer) - 1 == RtfTrailerLength);

// The canonical decompositions of the Unicode data (the full ones: U+FB2C and
// U+FB2D go down to three code points). U+FB2E and U+FB2F have no row, nor
// the unassigned U+FB37, U+FB3D, U+FB3F, U+FB42 and U+FB45.
const DecompositionRow DecompositionTable[] = {
    {0xFB2A, {0x05E9, 0x05C1, 0}},
    {0xFB2B, {0x05E9, 0x05C2, 0}},
    {0xFB2C, {0x05E9, 0x05BC, 0x05C1}},
    {0xFB2D, {0x05E9, 0x05BC, 0x05C2}},
    {0xFB30, {0x05D0, 0x05BC, 0}},
    {0xFB31, {0x05D1, 0x05BC, 0}},
    {0xFB32, {0x05D2, 0x05BC, 0}},
    {0xFB33, {0x05D3, 0x05BC, 0}},
    {0xFB34, {0x05D4, 0x05BC, 0}},
    {0xFB35, {0x05D5, 0x05BC, 0}},
    {0xFB36, {0x05D6, 0x05BC, 0}},
    {0xFB38, {0x05D8, 0x05BC, 0}},
    {0xFB39, {0x05D9, 0x05BC, 0}},
    {0xFB3A, {0x05DA, 0x05BC, 0}},
    {0xFB3B, {0x05DB, 0x05BC, 0}},
    {0xFB3C, {0x05DC, 0x05BC, 0}},
    {0xFB3E, {0x05DE, 0x05BC, 0}},
    {0xFB40, {0x05E0, 0x05BC, 0}},
    {0xFB41, {0x05E1, 0x05BC, 0}},
    {0xFB43, {0x05E3, 0x05BC, 0}},
    {0xFB44, {0x05E4, 0x05BC, 0}},
    {0xFB46, {0x05E6, 0x05BC, 0}},
    {0xFB47, {0x05E7, 0x05BC, 0}},
    {0xFB48, {0x05E8, 0x05BC, 0}},
    {0xFB49, {0x05E9, 0x05BC, 0}},
    {0xFB4A, {0x05EA, 0x05BC, 0}},
    {0xFB4B, {0x05D5, 0x05B9, 0}},
    {0, {0, 0, 0}},
};

const DecompositionRow* FindDecomposition(uint16_t codePoint) {
  if (codePoint <= 0x05EA) return nullptr;
  for (const DecompositionRow* row = DecompositionTable; row->CodePoint != 0; ++row) {
    if (row->CodePoint == codePoint) return row;
  }
  return nullptr;
}

namespace {

bool IsLineEnd(char16_t u) {
  return u == u'\r' || u == u'\n';
}

bool IsDigit(char16_t u) {
  return u >= u'0' && u <= u'9';
}

// The characters RTF gives a meaning of their own; the body writes them after a backslash.
bool NeedsBackslash(char16_t u) {
  return u == u'\\' || u == u'{' || u == u'}';
}

// Writes "\u" and the code point in decimal; returns the position after it.
char* WriteEscape(char* out, uint16_t codePoint) {
  char digits[5];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + codePoint % 10);
    codePoint /= 10;
  } while (codePoint != 0);
  *out++ = '\\';
  *out++ = 'u';
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* WriteBytes(char* out, const char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) *out++ = bytes[i];
  return out;
}

}  // namespace

size_t RtfBodyLength(const char16_t* text) {
  size_t length = 13;  // the closing paragraph break, with room to spare
  for (const char16_t* p = text; *p;) {
    const char16_t u = *p;
    if (u == u' ') {
      length += 1;  // the run's first space is written twice
      while (*p == u' ') {
        ++length;
        ++p;
      }
      continue;
    }
    if (IsLineEnd(u)) {
      length += 12;
      while (IsLineEnd(*p)) ++p;
      continue;
    }
    ++p;
    if (u >= 0x21 && u <= 0x7E) {
      length += NeedsBackslash(u) ? 2 : 1;
      continue;
    }
    if (const DecompositionRow* row = FindDecomposition(u)) {
      for (uint16_t part : row->Parts) length += part ? 6 : 0;
    } else {
      length += u < 1000 ? 5 : u < 10000 ? 6 : 7;
    }
    if (IsDigit(*p)) ++length;  // the space that ends the escape before a digit
  }
  return length;
}

size_t WriteRtfBody(const char16_t* text, char* output) {
  char* out = output;
  for (const char16_t* p = text; *p;) {
    const char16_t u = *p;
    if (u == u' ') {
      // One more space than the run has: after a Unicode escape the reader
      // takes the first as the escape's end, and the run keeps its width.
      *out++ = ' ';
      while (*p == u' ') {
        *out++ = ' ';
        ++p;
      }
      continue;
    }
    if (IsLineEnd(u)) {
      out = WriteBytes(out, RtfParagraphBreak, RtfParagraphBreakLength);
      while (IsLineEnd(*p)) ++p;
      continue;
    }
    ++p;
    if (u >= 0x21 && u <= 0x7E) {
      if (NeedsBackslash(u)) *out++ = '\\';
      *out++ = static_cast<char>(u);
      continue;
    }
    if (const DecompositionRow* row = FindDecomposition(u)) {
      for (uint16_t part : row->Parts) {
        if (part) out = WriteEscape(out, part);
      }
    } else {
      out = WriteEscape(out, u);
    }
    // A digit right after the number would be read as part of it.
    if (IsDigit(*p)) *out++ = ' ';
  }
  out = WriteBytes(out, RtfParagraphBreak, RtfParagraphBreakLength);
  return static_cast<size_t>(out - output);
}

char* MakeRtfBody(const char16_t* text, size_t* length) {
  char* body = static_cast<char*>(AllocateOrAbort(RtfBodyLength(text) + 1));
  if (!body) return nullptr;
  *length = WriteRtfBody(text, body);
  body[*length] = 0;
  return body;
}
