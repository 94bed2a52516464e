// SPDX-License-Identifier: MIT
#include "search/matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Offsets and lengths of hits are 16-bit.
constexpr ptrdiff_t LastAddressable = 0xFFFF;

// The longest pattern the search box can hold.
constexpr size_t MaxPatternLength = 33;

// Lanes (lane i is the byte at p + i) whose byte equals the broadcast byte
// in `of`, each as its lane's top bit: a whole word is passed over with one
// test when the anchor is not in it.
uint64_t LanesEqual(const uint8_t* p, uint64_t of) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  const uint64_t x = word ^ of;
  const uint64_t low = 0x7F7F7F7F7F7F7F7Full;
  return ~(((x & low) + low) | x | low);
}

uint64_t Broadcast(uint8_t byte) {
  return 0x0101010101010101ull * byte;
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

// A pattern made ready for scanning, once for all the records of a document.
// A candidate is a position that holds the anchor. Up to two plain bytes
// before the anchor, with nothing but '?' between them and it (at most 15
// bytes back), must be in their places too, or the candidate would fail at
// once: they are compared alongside the anchor. A pattern without them
// compares the anchor again in their stead, so every pattern takes the same
// steps without a branch.
struct Scan {
  const uint8_t* Pattern;
  size_t M;
  uint8_t Bytes[3];    // the anchor, then the bytes before it
  ptrdiff_t Gaps[3];   // how far before the anchor each lies (0 for the anchor)
  uint64_t Lanes[3];   // each byte in every lane
  ptrdiff_t Reach;     // the largest gap: no candidate lies closer to a record's start
};

// False for a pattern that cannot match (empty).
bool PrepareScan(const uint8_t* pattern, size_t m, Scan* scan) {
  // Leading '*' stand for the empty run; the anchor itself always stays.
  while (m > 1 && pattern[0] == '*') {
    ++pattern;
    --m;
  }
  if (m == 0) return false;
  scan->Pattern = pattern;
  scan->M = m;
  const ptrdiff_t length = static_cast<ptrdiff_t>(m);
  ptrdiff_t gap = 0;
  int k = 0;
  while (k < 3) {
    scan->Bytes[k] = pattern[m - 1 - gap];
    scan->Gaps[k] = gap;
    ++k;
    ++gap;
    while (gap < length && pattern[m - 1 - gap] == '?') ++gap;
    if (gap >= length || gap > 15 || pattern[m - 1 - gap] == '*') break;
  }
  for (; k < 3; ++k) {
    scan->Bytes[k] = scan->Bytes[0];
    scan->Gaps[k] = 0;
  }
  scan->Reach = std::max(scan->Gaps[1], scan->Gaps[2]);
  for (k = 0; k < 3; ++k) scan->Lanes[k] = Broadcast(scan->Bytes[k]);
  return true;
}

// The candidates among the eight positions from begin + w up (w >= Reach).
uint64_t CandidateLanes(const Scan& scan, const uint8_t* begin, ptrdiff_t w) {
  return LanesEqual(begin + w, scan.Lanes[0]) & LanesEqual(begin + w - scan.Gaps[1], scan.Lanes[1]) &
         LanesEqual(begin + w - scan.Gaps[2], scan.Lanes[2]);
}

// Whether any of the 32 positions from begin + w up holds a candidate
// (w >= Reach). Written byte by byte, without a branch or an early end, so
// that the compiler compares 16 bytes at once.
bool AnyCandidate(const Scan& scan, const uint8_t* begin, ptrdiff_t w) {
  const uint8_t* const p0 = begin + w;
  const uint8_t* const p1 = p0 - scan.Gaps[1];
  const uint8_t* const p2 = p0 - scan.Gaps[2];
  const uint8_t b0 = scan.Bytes[0], b1 = scan.Bytes[1], b2 = scan.Bytes[2];
  uint8_t any = 0;
  for (int i = 0; i < 32; ++i) {
    any |= static_cast<uint8_t>(-(p0[i] == b0) & -(p1[i] == b1) & -(p2[i] == b2));
  }
  return any != 0;
}

// Tries the candidates marked in lanes (lane i at position base + i), highest
// first; Fails when none matched. Kept out of the scanning loops, which stay
// small enough to keep everything in registers.
[[gnu::noinline]] Candidate TryLanes(const Scan& scan, const uint8_t* begin, ptrdiff_t base, uint64_t lanes,
                                     ptrdiff_t* hit, uint16_t* length) {
  while (lanes) {
    const int top = 63 - std::countl_zero(lanes);
    lanes &= ~(uint64_t{1} << top);
    const ptrdiff_t candidate = base + top / 8;
    const Candidate result = TryCandidate(begin, scan.Pattern, scan.M, candidate, length);
    if (result == Candidate::Fails) continue;
    *hit = candidate;
    return result;
  }
  return Candidate::Fails;
}

// MatchBackward with the pattern made ready.
const uint8_t* ScanBackward(const Scan& scan, const uint8_t* begin, const uint8_t* scanFrom, uint16_t* length) {
  if (!begin || !scanFrom || scanFrom < begin) return nullptr;
  // Positions are indices from begin, so nothing below it is ever formed.
  const ptrdiff_t reach = scan.Reach;
  ptrdiff_t e = scanFrom - begin;
  ptrdiff_t hit = 0;
  uint16_t found = 0;
  Candidate result = Candidate::Fails;
  // Most stretches of text hold no candidate: 32 positions at a time are
  // tested together first, and only a stretch that holds one is looked at a
  // word at a time.
  for (; e >= 31 + reach && result == Candidate::Fails; e -= 32) {
    if (!AnyCandidate(scan, begin, e - 31)) continue;
    for (ptrdiff_t w = e - 7; w >= e - 31 && result == Candidate::Fails; w -= 8) {
      if (const uint64_t lanes = CandidateLanes(scan, begin, w)) result = TryLanes(scan, begin, w, lanes, &hit, &found);
    }
  }
  for (; e >= 7 + reach && result == Candidate::Fails; e -= 8) {
    if (const uint64_t lanes = CandidateLanes(scan, begin, e - 7)) {
      result = TryLanes(scan, begin, e - 7, lanes, &hit, &found);
    }
  }
  // The few positions left (one below reach has no room for the bytes before
  // its anchor): one more word from reach up when the record is long enough,
  // without the lanes already looked at, else one byte at a time.
  if (result == Candidate::Fails && e >= reach) {
    if (scanFrom - begin >= 7 + reach) {
      const uint64_t unseen = ~uint64_t{0} >> (8 * (7 - (e - reach)));
      result = TryLanes(scan, begin, reach, CandidateLanes(scan, begin, reach) & unseen, &hit, &found);
    } else {
      for (; e >= 0 && result == Candidate::Fails; --e) {
        if (begin[e] != scan.Bytes[0]) continue;
        result = TryCandidate(begin, scan.Pattern, scan.M, e, &found);
        hit = e;
      }
    }
  }
  if (result != Candidate::Matches) return nullptr;
  if (length) *length = found;
  return begin + hit;
}

}  // namespace

const uint8_t* MatchBackward(const uint8_t* begin, const uint8_t* pattern, size_t m, const uint8_t* scanFrom,
                             uint16_t* length) {
  Scan scan;
  return PrepareScan(pattern, m, &scan) ? ScanBackward(scan, begin, scanFrom, length) : nullptr;
}

uint16_t SearchDocument(const uint8_t* document, uint16_t start, const uint8_t* pattern, uint16_t* length) {
  if (!document || !pattern) return 0;
  size_t m = 0;
  while (m < MaxPatternLength && pattern[m]) ++m;
  Scan scan;
  if (!PrepareScan(pattern, m, &scan)) return 0;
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
        if (const uint8_t* hit = ScanBackward(scan, text, document + scanFrom, &found)) {
          if (length) *length = found;
          return static_cast<uint16_t>(hit - document);
        }
      }
    }
    record = end + 1;
  }
  return 0;
}
