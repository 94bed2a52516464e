// SPDX-License-Identifier: MIT
// The matcher written straight from its rules, one byte at a time, to check
// the program's matcher against (tests and fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>

// The match of pattern (m bytes) ending highest at or below text[from], all
// of it in text[0..from]: the index of its last byte, or -1; *length its length.
inline long ReferenceMatch(const uint8_t* text, const uint8_t* pattern, size_t m, long from, long* length) {
  while (m > 1 && pattern[0] == '*') {  // leading '*': the empty run
    ++pattern;
    --m;
  }
  if (m == 0) return -1;
  for (long e = from; e >= 0; --e) {
    if (text[e] != pattern[m - 1]) continue;  // the anchor: a plain byte
    long t = e - 1;
    long j = static_cast<long>(m) - 2;
    bool failed = false;
    while (j >= 0) {
      if (t < 0) {
        failed = true;
        break;
      }
      if (text[t] == pattern[j]) {  // plain comparison first
      } else if (pattern[j] == '*') {
        long inner = 0;
        const long end = ReferenceMatch(text, pattern, static_cast<size_t>(j), t, &inner);
        if (end < 0) return -1;
        *length = e - end + inner;
        return e;
      } else if (pattern[j] != '?') {
        failed = true;
        break;
      }
      --j;
      --t;
    }
    if (failed) continue;
    *length = e - t;
    return e;
  }
  return -1;
}
