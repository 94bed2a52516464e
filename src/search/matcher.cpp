// SPDX-License-Identifier: MIT
#include "search/matcher.h"

#include <bit>
#include <cstring>

namespace {

// Offsets and lengths of hits are 16-bit.
constexpr ptrdiff_t LastAddressable = 0xFFFF;

// The longest pattern the search box can hold.
constexpr size_t MaxPatternLength = 33;

// The bytes among the eight at p that equal byte, as the top bit of each
// such byte's lane (lane i holds the byte at p + i): a whole word is passed
// over with one test when the anchor is not in it.
uint64_t LanesOf(const uint8_t* p, uint8_t byte) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  const uint64_t x = word ^ (0x0101010101010101ull * byte);
  const uint64_t low = 0x7F7F7F7F7F7F7F7Full;
  return ~(((x & low) + low) | x | low);
}

// What comparing the pattern ending at a candidate gave.
enum class Candidate { Fails, Matches, NoneFurther };

// Compares the m pattern bytes backwards from candidate e (whose byte is the
// anchor); on a match *length gets its length.
Candidate TryCandidate(const uint8_t* begin, const uint8_t* pattern, size_t m, ptrdiff_t e, uint16_t* length) {
  ptrdiff_t t = e - 1;
  for (ptrdiff_t j = static_cast<ptrdiff_t>(m) - 2; j >= 0; --j, --t) {
    // The record's text ran out with pattern bytes left.
    if (t < 0) return Candidate::Fails;
    const uint8_t p = pattern[j];
    if (begin[t] == p || p == '?') continue;
    if (p != '*') return Candidate::Fails;
    // The part before the '*' ends as high as it can at or below t, so the
    // '*' takes the shortest run; when it is not there, no candidate further
    // down can have it either.
    uint16_t innerLength = 0;
    const uint8_t* inner = MatchBackward(begin, pattern, static_cast<size_t>(j), begin + t, &innerLength);
    if (!inner) return Candidate::NoneFurther;
    *length = static_cast<uint16_t>(e - (inner - begin) + innerLength);
    return Candidate::Matches;
  }
  *length = static_cast<uint16_t>(e - t);
  return Candidate::Matches;
}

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

  // Positions are indices from begin, so nothing below it is ever formed.
  // Candidates are found by comparing with the anchor a word of eight bytes
  // at a time, then the last few bytes one by one. When a plain byte comes
  // before the anchor, with nothing but '?' between them, a candidate without
  // it would fail at once: the word that far before is compared with it too.
  ptrdiff_t gap = 1;
  while (gap < static_cast<ptrdiff_t>(m) && pattern[m - 1 - gap] == '?') ++gap;
  const bool filter = gap < static_cast<ptrdiff_t>(m) && gap <= 7 && pattern[m - 1 - gap] != '*';
  if (!filter) gap = 0;
  const uint8_t before = filter ? pattern[m - 1 - gap] : 0;
  ptrdiff_t e = scanFrom - begin;
  uint16_t found = 0;
  for (; e >= 7 + gap; e -= 8) {
    // Both tests every time: which words hold the anchor cannot be foreseen.
    uint64_t lanes = LanesOf(begin + e - 7, anchor);
    lanes &= filter ? LanesOf(begin + e - 7 - gap, before) : ~uint64_t{0};
    while (lanes) {
      const int top = 63 - std::countl_zero(lanes);
      lanes &= ~(uint64_t{1} << top);
      const ptrdiff_t candidate = e - 7 + top / 8;
      switch (TryCandidate(begin, pattern, m, candidate, &found)) {
        case Candidate::Fails:
          continue;
        case Candidate::Matches:
          if (length) *length = found;
          return begin + candidate;
        case Candidate::NoneFurther:
          return nullptr;
      }
    }
  }
  for (; e >= 0; --e) {
    if (begin[e] != anchor) continue;
    switch (TryCandidate(begin, pattern, m, e, &found)) {
      case Candidate::Fails:
        continue;
      case Candidate::Matches:
        if (length) *length = found;
        return begin + e;
      case Candidate::NoneFurther:
        return nullptr;
    }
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
