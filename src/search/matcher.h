// SPDX-License-Identifier: MIT
// The wildcard matcher and the search of one article document.
//
// A pattern is compared from its last byte towards its first while the text is
// walked from higher to lower positions, so a record stored reversed (right to
// left) is read in reading order. '?' stands for any one byte and '*' for any
// run of bytes, the shortest that fits; a pattern byte that equals the text
// byte matches before any wildcard meaning applies, and the pattern's last
// byte (the anchor) is always a plain byte. A match never leaves its record.
#pragma once

#include <cstddef>
#include <cstdint>

// Finds the highest-placed match of the m pattern bytes (m >= 1) whose last
// byte lies at or below scanFrom and whose bytes all lie in [begin, scanFrom].
// Returns the position of the match's last byte, or nullptr; *length (when
// length is not nullptr) gets the match's length. Leading '*' bytes stand for
// the empty run, as if absent (a pattern made only of '*' keeps its anchor).
// Nothing below begin or above scanFrom is read.
const uint8_t* MatchBackward(const uint8_t* begin, const uint8_t* pattern, size_t m, const uint8_t* scanFrom,
                             uint16_t* length);

// Searches an article document for the zero-terminated pattern, starting at
// offset start: the record holding start is searched from there downwards,
// every later record whole (start 0: every record whole). Returns the offset
// of the hit's last byte with *length set, or 0 when nothing matched (also for
// an empty pattern). The records are walked in place, in one pass that keeps
// no list. Records that end beyond offset 0xFFFF are not searched: offsets are
// 16-bit.
uint16_t SearchDocument(const uint8_t* document, uint16_t start, const uint8_t* pattern, uint16_t* length);
