// The export text: one line per record, rules as dashes, indents as spaces,
// its buffer size, and the mirroring the letter base calls for.
#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "documents/record_format.h"
#include "export/clipboard_export.h"
#include "platform/message_box.h"
#include "export_support.h"
#include "test_support.h"

namespace {

using ExportTextTest = ProgramTest;

constexpr LetterShape Unicode = {1488, false};

TEST_F(ExportTextTest, RecordsBecomeLines) {
  struct Case {
    const char* What;
    std::vector<TestRecord> Records;
    std::u16string Text;
  };
  const std::u16string dashes40(40, u'-'), dashes80(80, u'-');
  const Case cases[] = {
      {"plain record", {{0x31, 0, "ab"}}, u"\u05D0\u05D1\r\n"},
      {"blank line after: two CR LF", {{0xB1, 0, "ab"}, {0x31, 0, "{"}}, u"\u05D0\u05D1\r\n\r\n\u05EA\r\n"},
      {"indent 0x45: five spaces after the text", {{0x01, 0x45, "a."}}, u"\u05D0.     \r\n"},
      {"rule 40", {{0x07, 40, "ignored"}}, dashes40 + u"\r\n"},
      {"rule 200: twice 40", {{0x47, 200, ""}}, dashes80 + u"\r\n"},
      {"rule 0: the line end alone", {{0x01, 0, "a"}, {0x27, 0, ""}}, u"\u05D0\r\n\r\n"},
      {"rule with a blank line after", {{0x87, 1, ""}}, u"-\r\n\r\n"},
      {"empty text record", {{0x01, 0, "a"}, {0x82, 0, ""}, {0x01, 0, "b"}}, u"\u05D0\r\n\r\n\r\n\u05D1\r\n"},
      {"ASCII and the literal brace", {{0x02, 0, "A1 ~:"}}, u"A1 {:\r\n"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> doc = MakeDocument(c.Records);
    EXPECT_EQ(ExportText(doc.data(), Unicode), c.Text) << c.What;
  }
  EXPECT_TRUE(FakeMessageBox.Calls.empty());
}

TEST_F(ExportTextTest, SizeFollowsTheFormula) {
  // L = 5 + 4 + 3 + 3 = 15 bytes before the end record, L / 2 = 7;
  // N = 4 records + 3 with a blank line after (0xB1, 0xC7, 0x82) = 7;
  // R = 40 + 80 dashes; I = 5 (the rule's parameter is no indent).
  const std::vector<uint8_t> doc =
      MakeDocument({{0xB1, 0x45, "ab"}, {0x07, 40, "x"}, {0xC7, 200, ""}, {0x82, 0, ""}});
  char16_t* buffer = nullptr;
  EXPECT_EQ(MeasureDocumentText(doc.data(), &buffer), 2u * (15 + 7 + 2 * 7 + 120 + 5 + 1));
  ASSERT_NE(buffer, nullptr);
  MemFree(buffer);
}

TEST_F(ExportTextTest, EveryDocumentOfBothVolumesFitsItsBuffer) {
  for (const char* bundle : {"/content/darvo-content.bin", "/content/fixture-volume.bin"}) {
    FakeReset();
    ASSERT_TRUE(FakeLoadBundle(std::string(DARVO_BINARY_DIR) + bundle));
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      ASSERT_NE(doc, nullptr);
      // The documents end with three zero bytes: L is their length less those.
      const FakeResourceEntry& entry = FakeResources.Entries[lesson - 1];
      const uint32_t length = uint32_t(entry.Bytes[8]) << 8 | entry.Bytes[9];
      uint32_t lines = 0, extras = 0;
      for (const uint8_t* r = doc; *r; r = NextParagraphRecord(r)) {
        lines += (*r & 0x80) ? 2 : 1;
        extras += IsRule(*r) ? (r[1] <= 160 ? r[1] : 2 * (r[1] - 160)) : (r[1] & 0x3F);
      }
      const uint32_t l = length - 3;
      char16_t* buffer = nullptr;
      const uint32_t size = MeasureDocumentText(doc, &buffer);
      EXPECT_EQ(size, 2 * (l + l / 2 + 2 * lines + extras + 1)) << bundle << " lesson " << lesson;
      for (int32_t base : {97, 224, 1488}) {
        ASSERT_EQ(DocumentToText(doc, buffer, size, {base, true}), 0) << bundle << " lesson " << lesson;
      }
      MemFree(buffer);
      MemFree(doc);
    }
  }
  EXPECT_TRUE(FakeMessageBox.Calls.empty()) << "no (obuf ...) box for any document";
}

TEST_F(ExportTextTest, TextThatDoesNotFitStopsAtTheBufferAndSaysSo) {
  App.MainWindow = reinterpret_cast<Window*>(0x1234);
  const std::vector<uint8_t> doc = MakeDocument({{0x01, 0x02, "abc"}, {0x07, 3, ""}});
  const std::u16string text = u"\u05D0\u05D1\u05D2  \r\n---\r\n";
  const uint32_t fits = uint32_t(text.size() + 1) * 2;
  // size, whether it fits; an odd size is taken down to even.
  const std::pair<uint32_t, bool> cases[] = {{0, false}, {1, false}, {2, false}, {7, false},
                                             {fits - 2, false}, {fits - 1, false}, {fits, true}, {fits + 1, true}};
  for (const auto& [size, whole] : cases) {
    FakeMessageBox.Calls.clear();
    const size_t guard = 8;
    std::vector<char16_t> buffer(size / 2 + guard, u'#');
    EXPECT_EQ(DocumentToText(doc.data(), buffer.data(), size, Unicode), whole ? 0 : 1) << size;
    for (size_t i = size / 2; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], u'#') << "written past size " << size;
    if (whole) {
      EXPECT_EQ(std::u16string(buffer.data()), text);
      EXPECT_TRUE(FakeMessageBox.Calls.empty());
    } else {
      ASSERT_EQ(FakeMessageBox.Calls.size(), 1u) << size;
      const FakeMessageBoxCall& box = FakeMessageBox.Calls[0];
      EXPECT_EQ(box.Text, u"(obuf > (start + size))");
      EXPECT_FALSE(box.HasCaption);
      EXPECT_EQ(box.Owner, App.MainWindow);
      EXPECT_EQ(box.Flags, unsigned(BoxButtonsOk));
    }
  }
  App.MainWindow = nullptr;
}

TEST_F(ExportTextTest, MirroringFollowsTheBaseAndTheScreen) {
  // The stored "(ab)" in display order; mirrored: reversed with the brackets swapped.
  const std::vector<uint8_t> doc = MakeDocument({{0x01, 0, "(ab)"}});
  struct Case {
    int32_t Base;
    bool ScreenReverse;
    std::u16string Text;
  };
  const Case cases[] = {
      {1488, false, u"(\u05D1\u05D0)\r\n"},  // the Unicode base exports what the screen does not show
      {1488, true, u"(\u05D0\u05D1)\r\n"},
      {224, false, u"(\u00E0\u00E1)\r\n"},   // a single-byte base follows the screen
      {224, true, u"(\u00E1\u00E0)\r\n"},
      {97, false, u"(ab)\r\n"},              // base 97 is never mirrored
      {97, true, u"(ab)\r\n"},
  };
  for (const Case& c : cases) {
    App.font.LetterBase = c.Base;
    App.Flags = c.ScreenReverse ? 0xD1140840 : 0xD1140040;
    const uint32_t flags = App.Flags;
    EXPECT_EQ(ExportText(doc.data(), ExportLetters()), c.Text) << c.Base << " " << c.ScreenReverse;
    EXPECT_EQ(App.Flags, flags);
  }
}

}  // namespace
