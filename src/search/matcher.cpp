#include "search/matcher.h"

#include <cstring>

namespace {

// Offsets and lengths of hits are 16-bit.
constexpr ptrdiff_t LastAddressable = 0xFFFF;

// The longest pattern the search box can hold.
constexpr size_t MaxPatternLength = 33;

}  // namespace

const uint8_t* MatchBackward(const uint8_t* begin, const uint8_t* pattern, size_t m, const uint8_t* scanFrom,
                             uint16_t* length) {
  // Leading '*' stand for the empty run; the anchor itself always stays.
  while (m > 1 && pattern[0] == '*') {
    ++pattern;
    --m;
  }
  if (m == 0 || !begin || !scanFrom || scanFrom < begin) return nullptr;
  const uint8_t anchor = pattern[m - 1];
  const ptrdiff_t last = static_cast<ptrdiff_t>(m) - 2;

  // Positions are indices from begin, so nothing below it is ever formed.
  for (ptrdiff_t e = scanFrom - begin; e >= 0; --e) {
    // One comparison against the anchor before any further work.
    if (begin[e] != anchor) continue;
    ptrdiff_t t = e - 1;
    ptrdiff_t j = last;
    bool failed = false;
    while (j >= 0) {
      if (t < 0) {
        failed = true;  // the record's text ran out with pattern bytes left
        break;
      }
      const uint8_t p = pattern[j];
      if (begin[t] == p || p == '?') {
        --j;
        --t;
        continue;
      }
      if (p != '*') {
        failed = true;
        break;
      }
      // The part before the '*' ends as high as it can at or below t, so the
      // '*' takes the shortest run; when it is not there, no candidate further
      // down can have it either.
      uint16_t innerLength = 0;
      const uint8_t* inner = MatchBackward(begin, pattern, static_cast<size_t>(j), begin + t, &innerLength);
      if (!inner) return nullptr;
      if (length) *length = static_cast<uint16_t>(e - (inner - begin) + innerLength);
      return begin + e;
    }
    if (failed) continue;
    if (length) *length = static_cast<uint16_t>(e - t);
    return begin + e;
  }
  return nullptr;
}

uint16_t SearchDocument(const uint8_t* document, uint16_t start, const uint8_t* pattern, uint16_t* length) {
  if (!document || !pattern) return 0;
  size_t m = 0;
  while (m < MaxPatternLength && pattern[m]) ++m;
  if (m == 0) return 0;
  const ptrdiff_t from = start;
  const uint8_t* record = document;
  while (*record) {
    const uint8_t* text = record + 2;
    const uint8_t* end = text + std::strlen(reinterpret_cast<const char*>(text));
    const ptrdiff_t tb = text - document;
    const ptrdiff_t te = end - document;
    if (te > LastAddressable) break;
    // Records wholly before the start are passed over; the one holding it is
    // searched from there, every later one from its last text byte.
    if (from <= te) {
      const ptrdiff_t scanFrom = from >= tb && from < te ? from : te - 1;
      if (scanFrom >= tb) {
        uint16_t found = 0;
        if (const uint8_t* hit = MatchBackward(text, pattern, m, document + scanFrom, &found)) {
          if (length) *length = found;
          return static_cast<uint16_t>(hit - document);
        }
      }
    }
    record = end + 1;
  }
  return 0;
}
