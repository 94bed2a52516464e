// SPDX-License-Identifier: MIT
// The wildcard matcher and the search of one document.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "search/matcher.h"
#include "search/reference_matcher.h"
#include "textpane/pane_fixture.h"

namespace {

struct Found {
  int end;  // index of the match's last byte, -1 for none
  int length;
};

bool operator==(const Found& a, const Found& b) {
  return a.end == b.end && (a.end < 0 || a.length == b.length);
}

std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << "{end " << f.end << ", length " << f.length << "}";
}

// Matches pattern in text scanning from index from (-1: the last byte). The
// text lies in a block of its own between guard bytes that would match, so a
// read outside it would show (and AddressSanitizer sees the block's ends).
Found Match(const std::string& text, const std::string& pattern, int from = -1) {
  std::vector<uint8_t> block(text.size() + 2, 'x');
  std::memcpy(block.data() + 1, text.data(), text.size());
  const uint8_t* begin = block.data() + 1;
  uint16_t length = 0xEEEE;
  const uint8_t* scanFrom = begin + (from < 0 ? static_cast<int>(text.size()) - 1 : from);
  const uint8_t* hit = MatchBackward(begin, reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size(),
                                     scanFrom, &length);
  if (!hit) return {-1, 0};
  return {static_cast<int>(hit - begin), length};
}

TEST(MatcherTest, Table) {
  struct Case {
    const char* text;
    const char* pattern;
    int from;
    Found expected;
  } cases[] = {
      // One byte: the highest occurrence at or below the scan-from position.
      {"xaya", "a", -1, {3, 1}},
      {"xaya", "a", 2, {1, 1}},
      {"xaya", "a", 0, {-1, 0}},
      {"ab ab", "ab", -1, {4, 2}},
      {"ab ab", "ab", 3, {1, 2}},
      // Longer than the text.
      {"bcd", "abcd", -1, {-1, 0}},
      // '?' is any byte, the space included, but never one outside the text.
      {"a c", "a?c", -1, {2, 3}},
      {"bc", "?bc", -1, {-1, 0}},
      {"abc", "?bc", -1, {2, 3}},
      // '*' takes the shortest run, the empty one included.
      {"abxabycd", "ab*cd", -1, {7, 5}},
      {"abcd", "ab*cd", -1, {3, 4}},
      {"abxcd", "a*cd", -1, {4, 5}},
      {"xcd", "ab*cd", -1, {-1, 0}},
      {"ab cd ef", "a*c*e?", -1, {-1, 0}},  // anchored on a literal '?'
      {"ab cd e?", "a*c*e?", -1, {7, 8}},
      // A trailing '*' or '?' is the anchor: a plain byte.
      {"abx", "ab*", -1, {-1, 0}},
      {"ab*", "ab*", -1, {2, 3}},
      {"ab", "a?", -1, {-1, 0}},
      {"a?", "a?", -1, {1, 2}},
      // Two '*' in a row: the part before the second ends in '*' and needs one in the text.
      {"axb", "a**b", -1, {-1, 0}},
      {"a*b", "a**b", -1, {2, 3}},
      {"ax*b", "a**b", -1, {3, 4}},
      // A '*' or '?' in the text meets the same byte in the pattern first as a
      // plain byte: "a*b" then needs its 'a' right before the text's '*'.
      {"a**b", "a*b", -1, {-1, 0}},
      {"a*xb", "a*b", -1, {3, 4}},
      {"a?b", "a?b", -1, {2, 3}},
      // Leading '*' are the empty run: the rest is found with its own length.
      {"xabc", "*abc", -1, {3, 3}},
      {"*abc", "*abc", -1, {3, 3}},
      {"*abc", "**abc", -1, {3, 3}},
      // A pattern of '*' only is its anchor: a literal '*'.
      {"ab", "**", -1, {-1, 0}},
      {"a*b", "***", -1, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(Match(c.text, c.pattern, c.from), c.expected);
  }
}

// Long texts and patterns of a few bytes from a small alphabet, against the
// matcher written straight from the rules: the word-at-a-time scan and its
// filters must find exactly what the byte-at-a-time reading finds.
TEST(MatcherTest, AgreesWithTheRulesOnRandomTexts) {
  std::mt19937 random(12);
  const char alphabet[] = "ab ?*";
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 60, 'a');
    for (char& c : text) c = alphabet[random() % (round % 3 == 0 ? 5 : 3)];
    std::string pattern(1 + random() % 9, 'a');
    for (char& c : pattern) c = alphabet[random() % 5];
    if (text.empty()) continue;
    const int from = static_cast<int>(random() % text.size());
    long length = 0;
    const long end = ReferenceMatch(reinterpret_cast<const uint8_t*>(text.data()),
                                    reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size(), from, &length);
    const Found expected = end < 0 ? Found{-1, 0} : Found{static_cast<int>(end), static_cast<int>(length)};
    ASSERT_EQ(Match(text, pattern, from), expected) << "'" << text << "' / '" << pattern << "' from " << from;
  }
}

// Documents built by hand: each record's text in its own right.
class SearchDocumentTest : public PaneTest {
 protected:
  Found Search(const DocBuilder& builder, const char* pattern, uint16_t start) {
    uint8_t* document = builder.Build();
    uint16_t length = 0;
    const uint16_t end = SearchDocument(document, start, reinterpret_cast<const uint8_t*>(pattern), &length);
    MemFree(document);
    return end ? Found{end, length} : Found{-1, 0};
  }
};

TEST_F(SearchDocumentTest, RecordsStartAndBoundaries) {
  DocBuilder doc;
  doc.Add(0xDC, 0, "abc").Add(0x82, 0, "").Add(0xB1, 0, "xab").Add(0xB1, 0, "cab");
  const int first = doc.TextOffset(0);   // "abc" at 2..4, its zero at 5
  const int third = doc.TextOffset(2);   // "xab"
  const int fourth = doc.TextOffset(3);  // "cab"
  struct Case {
    const char* pattern;
    uint16_t start;
    Found expected;
  } cases[] = {
      // Start 0: every record whole, in document order.
      {"ab", 0, {first + 1, 2}},
      {"xa", 0, {third + 1, 2}},
      // The record holding the start from there down; later records whole.
      {"ab", static_cast<uint16_t>(first + 1), {first + 1, 2}},
      {"ab", static_cast<uint16_t>(first), {third + 2, 2}},
      // A start on the text's zero meets it first, then the text below.
      {"ab", static_cast<uint16_t>(first + 3), {first + 1, 2}},
      // A start in a record's header: the record whole; past a record: skipped.
      {"ab", static_cast<uint16_t>(third - 2), {third + 2, 2}},
      {"c", static_cast<uint16_t>(first + 4), {fourth, 1}},
      // Never across records, never onto the bytes before a text.
      {"cx", 0, {-1, 0}},
      {"bcxa", 0, {-1, 0}},
      {"?x", 0, {-1, 0}},
      {"??ca", 0, {-1, 0}},
      // Longer than every record; a start past the document.
      {"abcab", 0, {-1, 0}},
      {"ab", 0xFFFF, {-1, 0}},
      // Leading '*' as if absent; the empty pattern finds nothing.
      {"*xa", 0, {third + 1, 2}},
      {"", 0, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " from " + std::to_string(c.start));
    EXPECT_EQ(Search(doc, c.pattern, c.start), c.expected);
  }
}

TEST_F(SearchDocumentTest, PatternIsReadOnlyUpToItsBuffer) {
  DocBuilder doc;
  doc.Add(0xB1, 0, std::string(40, 'a'));
  uint8_t* document = doc.Build();
  // 33 pattern bytes without a zero after them: nothing beyond is read.
  uint8_t* pattern = static_cast<uint8_t*>(MemAlloc(33));
  std::memset(pattern, 'a', 33);
  uint16_t length = 0;
  EXPECT_EQ(SearchDocument(document, 0, pattern, &length), 2 + 39);
  EXPECT_EQ(length, 33);
  MemFree(pattern);
  MemFree(document);
}

}  // namespace
