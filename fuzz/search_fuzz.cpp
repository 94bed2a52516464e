// SPDX-License-Identifier: MIT
// Arbitrary documents and patterns through the matcher and the search of a
// document: nothing outside the document or the pattern's buffer is read, and
// both find exactly what the matcher written byte by byte from its rules
// finds. The first byte is the pattern's length (0..33; a pattern of 33 bytes
// gets no zero after it, as in a full search buffer), the next two the start
// offset, then the pattern; the rest is the document, given the end record
// the store's documents have.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "search/matcher.h"
#include "search/reference_matcher.h"

namespace {

// The search of a document as the rules tell it, with the reference matcher.
long ReferenceSearch(const uint8_t* document, long start, const uint8_t* pattern, size_t m, long* length) {
  if (m == 0) return 0;
  const uint8_t* record = document;
  while (*record) {
    const long tb = record + 2 - document;
    const long te = tb + static_cast<long>(std::strlen(reinterpret_cast<const char*>(record + 2)));
    if (te > 0xFFFF) break;
    if (start <= te) {
      const long from = start >= tb && start < te ? start : te - 1;
      if (from >= tb) {
        const long end = ReferenceMatch(document + tb, pattern, m, from - tb, length);
        if (end >= 0) return tb + end;
      }
    }
    record = document + te + 1;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t m = data[0] % 34;
  const uint16_t start = static_cast<uint16_t>(data[1] | data[2] << 8);
  if (size < 3 + m) return 0;
  // Blocks of exactly their size, so that a read past either shows.
  uint8_t* pattern = static_cast<uint8_t*>(std::malloc(m < 33 ? m + 1 : 33));
  std::memcpy(pattern, data + 3, m);
  if (m < 33) pattern[m] = 0;
  size_t used = m;  // the pattern ends at its first zero byte
  for (size_t i = 0; i < m; ++i) {
    if (pattern[i] == 0) {
      used = i;
      break;
    }
  }
  const size_t length = size - 3 - m;
  uint8_t* document = static_cast<uint8_t*>(std::malloc(length + 4));
  std::memcpy(document, data + 3 + m, length);
  std::memset(document + length, 0, 4);

  uint16_t found = 0;
  const uint16_t end = SearchDocument(document, start, pattern, &found);
  long expectedLength = 0;
  const long expected = ReferenceSearch(document, start, pattern, used, &expectedLength);
  if (end != expected || (end && found != expectedLength)) std::abort();

  // The whole input as one text, from a position the start offset chooses.
  if (used > 0 && length > 0) {
    const long from = start % length;
    const uint8_t* hit = MatchBackward(document, pattern, used, document + from, &found);
    const long want = ReferenceMatch(document, pattern, used, from, &expectedLength);
    if ((hit ? hit - document : -1) != want || (hit && found != static_cast<uint16_t>(expectedLength))) std::abort();
  }
  std::free(document);
  std::free(pattern);
  return 0;
}
