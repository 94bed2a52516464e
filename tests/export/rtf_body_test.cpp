// The RTF body: spaces, paragraph breaks, Unicode escapes, decompositions,
// RTF's own characters, and the counting pass that sizes it.
#include <set>

#include "export_support.h"
#include "test_support.h"

namespace {

using RtfBodyTest = ProgramTest;

// Each case checks the exact bytes RtfBody writes and that RtfBodyLength, the counting pass, is
// not below them. The count is a bound, not an exact size: empty text writes the 10 bytes of
// "\par\par" plus CR LF against a count of 13.
TEST_F(RtfBodyTest, BodyBytes) {
  // What names the case in a failure message, Text is the input, and Body is the exact RTF
  // expected for it.
  struct Case {
    const char* What;
    std::u16string Text;
    std::string Body;
  };
  const Case cases[] = {
      {"one space becomes two", u"\u05D0 \u05D1", "\\u1488  \\u1489\\par\\par\r\n"},
      {"two spaces become three", u"\u05D0  \u05D1", "\\u1488   \\u1489\\par\\par\r\n"},
      {"punctuation stays plain", u"\u05D0.\u05EA:", "\\u1488.\\u1514:\\par\\par\r\n"},
      {"a run of CR and LF is one break", u"x\r\n\r\ny\r\n", "x\\par\\par\r\ny\\par\\par\r\n\\par\\par\r\n"},
      {"U+FB2C: its three parts", u"\uFB2C", "\\u1513\\u1468\\u1473\\par\\par\r\n"},
      {"U+FB2A: two parts", u"\uFB2A", "\\u1513\\u1473\\par\\par\r\n"},
      {"U+FB2E has no row", u"\uFB2E", "\\u64302\\par\\par\r\n"},
      {"unsigned values", u"\uFFFF\u00E0\t", "\\u65535\\u224\\u9\\par\\par\r\n"},
      {"RTF's own characters", u"{a\\b}", "\\{a\\\\b\\}\\par\\par\r\n"},
      {"a digit after an escape", u"\u05D05", "\\u1488 5\\par\\par\r\n"},
      {"a digit after the parts", u"\uFB2C7", "\\u1513\\u1468\\u1473 7\\par\\par\r\n"},
      {"a space after an escape needs no more", u"\u05D0 5", "\\u1488  5\\par\\par\r\n"},
      {"a digit after a plain byte", u"a5", "a5\\par\\par\r\n"},
      {"empty text", u"", "\\par\\par\r\n"},
  };
  for (const Case& c : cases) {
    const std::string body = RtfBody(c.Text);
    EXPECT_EQ(body, c.Body) << c.What;
    EXPECT_LE(body.size(), RtfBodyLength(c.Text.c_str())) << c.What;
  }
}

TEST_F(RtfBodyTest, CountingPass) {
  // 13, and per piece: k + 1 for k spaces, 1 per ASCII byte (2 for RTF's own
  // characters), 12 per line end run, 5 / 6 / 7 per escape by size, 6 per
  // decomposition part, 1 for the space that keeps a digit off an escape.
  const std::pair<std::u16string, size_t> cases[] = {
      {u"", 13},
      {u"\u05D0 \u05D1", 13 + 6 + 2 + 6},
      {u"a  b", 13 + 1 + 3 + 1},
      {u"\r\n\r\n\n", 13 + 12},
      {u"\u00E0\t", 13 + 5 + 5},
      {u"\uFB2C\uFB2E", 13 + 18 + 7},
      {u"{\\}", 13 + 6},
      {u"\u05D05", 13 + 6 + 1 + 1},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(RtfBodyLength(text.c_str()), length);
}

// The table ends at a row whose CodePoint is 0, and its code points must rise strictly.
// FindDecomposition must return a pointer to the row itself, not a copy.
TEST_F(RtfBodyTest, DecompositionTable) {
  std::set<uint16_t> rows;
  uint16_t previous = 0;
  const DecompositionRow* row = DecompositionTable;
  for (; row->CodePoint != 0; ++row) {
    EXPECT_GT(row->CodePoint, previous);
    previous = row->CodePoint;
    rows.insert(row->CodePoint);
    EXPECT_EQ(FindDecomposition(row->CodePoint), row);
    // Parts are counted as nonzero entries, so an unused part slot holds 0; only U+FB2C and U+FB2D
    // have three.
    const int parts = (row->Parts[0] != 0) + (row->Parts[1] != 0) + (row->Parts[2] != 0);
    EXPECT_EQ(parts, row->CodePoint == 0xFB2C || row->CodePoint == 0xFB2D ? 3 : 2) << std::hex << row->CodePoint;
  }
  // U+FB2A to U+FB4B is 34 code points; less the seven in without, that leaves 27 rows.
  EXPECT_EQ(rows.size(), 27u);
  const std::set<uint16_t> without = {0xFB2E, 0xFB2F, 0xFB37, 0xFB3D, 0xFB3F, 0xFB42, 0xFB45};
  for (uint16_t u = 0xFB2A; u <= 0xFB4B; ++u) {
    EXPECT_EQ(rows.count(u) == 1, without.count(u) == 0) << std::hex << u;
  }
  EXPECT_EQ(*rows.begin(), 0xFB2A);
  EXPECT_EQ(*rows.rbegin(), 0xFB4B);
  // Code points below the table's range and a gap inside it must all give null.
  EXPECT_EQ(FindDecomposition(0x05EA), nullptr);
  EXPECT_EQ(FindDecomposition(0xFB2E), nullptr);
  EXPECT_EQ(FindDecomposition(0xFB1D), nullptr);
}

TEST_F(RtfBodyTest, ReadsBackAsTheText) {
  // RTF's own characters, digits after escapes, spaces after both kinds of character.
  const std::u16string text = u"\u05D0\u05D1 5 {x} \\ \uFB2C7  \u05EA9\r\n\r\n  (\u05D0) \u05D1:";
  // The body is framed by RtfHeader and RtfTrailer into a whole document before it is read.
  const RtfReading reading = ReadRtf(std::string(RtfHeader) + RtfBody(text) + RtfTrailer);
  EXPECT_EQ(reading.Error, "");
  EXPECT_EQ(reading.Paragraphs, ExpectedParagraphs(text));
  // The literal spells out the read-back. After an escape, one of the two written spaces is taken
  // by RTF as the escape's end, so one is left. Spaces after plain characters come back as k + 1.
  // U+FB2C reads as its three parts, and the CR LF run splits the text into two paragraphs.
  EXPECT_EQ(reading.Paragraphs, (std::vector<std::u16string>{
                                    u"\u05D0\u05D1 5  {x}  \\  \u05E9\u05BC\u05C17   \u05EA9",
                                    u"   (\u05D0)  \u05D1:"}));
}

}  // namespace
