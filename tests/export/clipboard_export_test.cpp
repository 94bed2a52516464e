// Copy and Append to ClipBoard on the fake clipboard: what goes on it in
// which format, how appended text and RTF join, and the failures.
#include <cstring>

#include "core/app_state.h"
#include "export/clipboard_export.h"
#include "export_support.h"
#include "platform/clipboard.h"
#include "test_support.h"
#include "textpane/text_pane.h"

namespace {

// The pieces as they must stand in the RTF, written out here once more.
const std::string Header =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset177\\cpg1255 David;}}{\\colortbl\\red0\\green0\\blue0;"
    "\\red255\\green255\\blue255;\\red255\\green0\\blue0;}\\rtldoc\\pard\\rtlpar\\qr\\lang1033\\f0\\fs20\\uc0\r\n";
// Placed between appended RTF bodies: a centred, red (colour table entry 2), 36-point bold row of
// asterisks. It then returns to right alignment, 10-point size and colour 0.
const std::string Separator = "\\qc\\cf2\\fs72\\b*  *  *  *  *\\b0\\par\\par\\qr\\fs20\\cf0\r\n";
const std::string Trailer = "}\r\n";

std::u16string UnicodeOnClipboard() {
  const auto it = FakeClipboard.Data.find(ClipboardUnicodeText);
  if (it == FakeClipboard.Data.end()) return u"<none>";
  std::u16string text(it->second.size() / 2, 0);
  std::memcpy(text.data(), it->second.data(), text.size() * 2);
  return text;
}

std::string RtfOnClipboard() {
  const auto it = FakeClipboard.Data.find(FakeClipboardFormat(u"Rich Text Format"));
  return it == FakeClipboard.Data.end() ? "<none>" : Bytes(it->second);
}

std::vector<uint8_t> Ascii(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

class ClipboardExportTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // App.MainWindow is set so that the clipboard owner and the message box owner can be compared
    // with it.
    App.MainWindow = reinterpret_cast<Window*>(0x5678);
    App.Flags = 0xD1140040;  // Reverse off
    App.font.LetterBase = 1488;
  }
  void TearDown() override {
    App.MainWindow = nullptr;
    ProgramTest::TearDown();
  }
  // "(ab) a.b" with a blank line after, then an indented empty record.
  const std::vector<uint8_t> Doc = MakeDocument({{0x91, 0, "(ab) a.b"}, {0x01, 2, ""}});
  uint32_t Rtf() const { return FakeClipboardFormat(u"Rich Text Format"); }
};

// With bases 97 and 224, only Unicode text (format 13) goes on the clipboard. Its size is in bytes
// and counts the terminator, as text × 2 + 2. Replace empties the clipboard first, so the old text
// is gone.
TEST_F(ClipboardExportTest, CopyWithASingleByteBasePutsExactlyTheExportText) {
  for (int32_t base : {97, 224}) {
    FakeResetClipboard();
    FakeClipboardPutText(u"old");
    App.font.LetterBase = base;
    ExportDocumentToClipboard(Doc.data(), ClipboardReplace);
    const std::u16string text = ExportText(Doc.data(), {base, false});
    EXPECT_EQ(UnicodeOnClipboard(), text + u'\0') << base;
    EXPECT_EQ(FakeClipboard.Data.size(), 1u) << "only the text";
    EXPECT_EQ(FakeClipboard.Calls, (std::vector<std::string>{"open", "empty", "set 13 " + std::to_string(text.size() * 2 + 2),
                                                             "close"}));
    EXPECT_EQ(FakeClipboard.Owner, App.MainWindow);
  }
  // This checks the last loop pass, base 224. Reverse is off, and a single-byte base follows the
  // screen, so "(ab)" keeps its order.
  EXPECT_EQ(UnicodeOnClipboard(), std::u16string(u"(\u00E0\u00E1) \u00E0.\u00E1\r\n\r\n  \r\n") + u'\0');
}

TEST_F(ClipboardExportTest, PlainAppendFollowsTheOldTextDirectly) {
  App.font.LetterBase = 97;
  const std::u16string text = ExportText(Doc.data(), {97, false});
  // The old text ends at the first zero unit, so the 'x' stored after it is never joined.
  FakeClipboardPut(ClipboardUnicodeText, {'o', 0, 'l', 0, 'd', 0, 0, 0, 'x', 0});  // data after the zero is not text
  ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
  EXPECT_EQ(UnicodeOnClipboard(), u"old" + text + u'\0');
  // Append reads the old text in its own open and close, then writes old plus new as one block: 6
  // bytes of "old", plus the new text, plus 2 for the terminator.
  EXPECT_EQ(FakeClipboard.Calls,
            (std::vector<std::string>{"open", "read 13", "close", "open", "empty", "set 13 " + std::to_string(6 + text.size() * 2 + 2), "close"}));

  // With no text on the clipboard, Append is Copy.
  FakeResetClipboard();
  ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
  EXPECT_EQ(UnicodeOnClipboard(), text + u'\0');
}

// With base 1488 and Reverse off, the exported text is mirrored. The RTF goes on first under
// format 49152, then the text. The RTF size is Header + body + 3, the 3 being the trailer "}\r\n".
// Each Unicode escape's space is its delimiter, which is why a literal space follows the escape as
// a second space.
TEST_F(ClipboardExportTest, CopyWithTheUnicodeBasePutsRtfAndTheText) {
  const std::u16string text = ExportText(Doc.data(), ExportLetters());
  EXPECT_EQ(text, u"\u05D1.\u05D0 (\u05D1\u05D0)\r\n\r\n  \r\n") << "mirrored: Reverse is off";
  ExportDocumentToClipboard(Doc.data(), ClipboardReplace);
  const std::string body = "\\u1489.\\u1488  (\\u1489\\u1488)\\par\\par\r\n   \\par\\par\r\n\\par\\par\r\n";
  EXPECT_EQ(RtfOnClipboard(), Header + body + Trailer);
  EXPECT_EQ(UnicodeOnClipboard(), text + u'\0');
  EXPECT_EQ(FakeClipboard.Calls, (std::vector<std::string>{"register Rich Text Format", "open", "empty",
                                                           "set 49152 " + std::to_string(Header.size() + body.size() + 3),
                                                           "set 13 " + std::to_string(text.size() * 2 + 2), "close"}));
}

TEST_F(ClipboardExportTest, RtfAppendJoinsWithTheSeparator) {
  // Append first drops trailing white space from the old RTF, then one closing brace if one is
  // there, and adds Separator + body + Trailer. Old RTF with nothing left after trimming gets a
  // fresh Header. For example, "{\rtf1 {A}}" loses only its last brace.
  const std::string body = RtfBody(ExportText(Doc.data(), ExportLetters()));
  struct Case {
    const char* What;
    std::string Old;
    std::string Result;
  };
  const Case cases[] = {
      {"brace and CR LF go", "{\\rtf1 A}\r\n", "{\\rtf1 A" + Separator + body + Trailer},
      {"one of two braces goes", "{\\rtf1 {A}}", "{\\rtf1 {A}" + Separator + body + Trailer},
      {"no brace: only the white space goes", "{\\rtf1 A \t\r\n ", "{\\rtf1 A" + Separator + body + Trailer},
      {"data after a zero byte is not RTF", std::string("{\\rtf1 A}\0}}}", 13), "{\\rtf1 A" + Separator + body + Trailer},
      {"nothing but white space: a new RTF", " \r\n\t", Header + body + Trailer},
      {"an empty block: a new RTF", "", Header + body + Trailer},
  };
  for (const Case& c : cases) {
    FakeResetClipboard();
    FakeClipboardPut(Rtf(), Ascii(c.Old));
    ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
    EXPECT_EQ(RtfOnClipboard(), c.Result) << c.What;
  }

  // Two exports in a row: Copy, then Append.
  FakeResetClipboard();
  ExportDocumentToClipboard(Doc.data(), ClipboardReplace);
  ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
  EXPECT_EQ(RtfOnClipboard(), Header + body + Separator + body + Trailer);
  // Copy followed by Append reads as one well-formed document. Each copy contributes two
  // paragraphs and the separator sits between them as the third of five.
  const RtfReading reading = ReadRtf(RtfOnClipboard());
  EXPECT_EQ(reading.Error, "");
  ASSERT_EQ(reading.Paragraphs.size(), 5u);
  EXPECT_EQ(reading.Paragraphs[2], u"*  *  *  *  *");
}

// When old RTF is present, the new text is joined onto the old text as well. Old text alone does
// not count: the RTF is started afresh and the old text is dropped.
TEST_F(ClipboardExportTest, RtfAppendJoinsThePlainTextToo) {
  const std::u16string text = ExportText(Doc.data(), ExportLetters());
  FakeClipboardPut(Rtf(), Ascii("{\\rtf1 A}"));
  FakeClipboardPutText(u"A");
  ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
  EXPECT_EQ(UnicodeOnClipboard(), u"A" + text + u'\0');

  // Text without RTF: the RTF starts afresh, and so does the text beside it.
  FakeResetClipboard();
  FakeClipboardPutText(u"A");
  ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
  EXPECT_EQ(RtfOnClipboard().substr(0, Header.size()), Header);
  EXPECT_EQ(UnicodeOnClipboard(), text + u'\0');
}

TEST_F(ClipboardExportTest, ReadingStaysInsideTheData) {
  struct Case {
    uint32_t Format;
    std::vector<uint8_t> Data;
    std::vector<uint8_t> Copy;
  };
  const uint32_t rtf = Rtf();
  const Case cases[] = {
      {rtf, {'{', '}'}, {'{', '}'}},                     // no zero byte: all of it
      {rtf, {'{', 0, '}'}, {'{'}},                        // up to the zero
      {rtf, {}, {}},
      {ClipboardUnicodeText, {'a', 0, 'b', 0}, {'a', 0, 'b', 0}},  // no zero unit
      {ClipboardUnicodeText, {'a', 0, 'b'}, {'a', 0}},             // half a unit at the end
      {ClipboardUnicodeText, {'a', 0, 0, 0, 'b', 0}, {'a', 0}},
      {ClipboardUnicodeText, {0, 'a', 0, 0}, {0, 'a'}},            // a unit with a zero low byte
  };
  for (const Case& c : cases) {
    FakeResetClipboard();
    (void)Rtf();
    FakeClipboardPut(c.Format, c.Data);
    size_t size = 99;
    // The copy is owned by the caller and freed with MemFree. It runs up to the first zero, a byte
    // for RTF and a 16-bit unit for text, and size is its length in bytes without the terminator.
    // The bytes {0, 'a'} form a non-zero unit. The clipboard is always closed again afterwards.
    uint8_t* copy = ReadClipboardCopy(c.Format, &size);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(copy, copy + size), c.Copy);
    MemFree(copy);
    EXPECT_FALSE(FakeClipboard.IsOpen);
  }
  FakeResetClipboard();
  size_t size = 99;
  // A missing format returns null and sets size to 0. A clipboard that fails to open also returns
  // null.
  EXPECT_EQ(ReadClipboardCopy(ClipboardUnicodeText, &size), nullptr);
  EXPECT_EQ(size, 0u);
  FakeClipboard.OpenFails = true;
  FakeClipboardPutText(u"A");
  EXPECT_EQ(ReadClipboardCopy(ClipboardUnicodeText, &size), nullptr);
}

TEST_F(ClipboardExportTest, NothingWithoutAPaneOrADocument) {
  // A null pane, or a pane with no document, puts nothing on the clipboard, so no clipboard call
  // is made at all.
  ExportToClipboard(nullptr, ClipboardReplace);
  TextPane pane = {};
  ExportToClipboard(&pane, ClipboardAppend);
  EXPECT_TRUE(FakeClipboard.Calls.empty());

  // The pane's document goes; Flags is the same after.
  std::vector<uint8_t> doc = Doc;
  pane.Document = doc.data();
  App.font.LetterBase = 224;
  ExportToClipboard(&pane, ClipboardReplace);
  EXPECT_EQ(UnicodeOnClipboard(), ExportText(Doc.data(), {224, false}) + u'\0');
  EXPECT_EQ(App.Flags, 0xD1140040u);
}

// When the open fails, the old text survives and the clipboard is not left open. Both the
// text-only base and the RTF base are checked.
TEST_F(ClipboardExportTest, AClipboardThatDoesNotOpenIsLeftAlone) {
  for (int32_t base : {97, 1488}) {
    FakeResetClipboard();
    FakeClipboardPutText(u"old");
    FakeClipboard.OpenFails = true;
    App.font.LetterBase = base;
    ExportDocumentToClipboard(Doc.data(), ClipboardAppend);
    EXPECT_EQ(UnicodeOnClipboard(), std::u16string(u"old") + u'\0');
    EXPECT_FALSE(FakeClipboard.IsOpen);
  }
}

TEST_F(ClipboardExportTest, NoMemoryForTheBlockLeavesTheClipboardEmpty) {
  const std::u16string text = u"\u05D0";
  // Text: the joined block is the first allocation.
  App.font.LetterBase = 97;
  FakeClipboardPutText(u"old");
  // The clipboard is already emptied when the text block's allocation fails, so the old text is
  // lost and only open, empty and close are recorded.
  FakeMemory.FailAfter = 0;
  PutTextOnClipboard(text.c_str(), ClipboardReplace);
  EXPECT_TRUE(FakeClipboard.Data.empty());
  EXPECT_EQ(FakeClipboard.Calls, (std::vector<std::string>{"open", "empty", "close"}));

  // RTF: the body is had, the block and the text beside it are not.
  FakeResetClipboard();
  FakeClipboardPutText(u"old");
  App.font.LetterBase = 1488;
  // On the RTF path the body allocation succeeds and the block fails. No message box is shown.
  FakeMemory.FailAfter = 1;
  PutTextOnClipboard(text.c_str(), ClipboardReplace);
  EXPECT_TRUE(FakeClipboard.Data.empty());
  EXPECT_EQ(FakeClipboard.Calls, (std::vector<std::string>{"register Rich Text Format", "open", "empty", "close"}));
  EXPECT_TRUE(FakeMessageBox.Calls.empty());

  // No memory for the body ends the program; the clipboard is closed again.
  FakeResetClipboard();
  // When the RTF body itself cannot be allocated, a memory message box is shown and the process is
  // ended, but the clipboard is closed first.
  FakeMemory.FailAfter = 0;
  PutTextOnClipboard(text.c_str(), ClipboardReplace);
  EXPECT_FALSE(FakeClipboard.IsOpen);
  EXPECT_EQ(FakeClipboard.Calls.back(), "close");
  ASSERT_EQ(FakeMessageBox.Calls.size(), 1u);
  EXPECT_EQ(FakeMessageBox.Calls[0].Text, u"There is not enough memory, aborting");
  EXPECT_EQ(FakeProcess.EndCalls.size(), 1u);
}

TEST_F(ClipboardExportTest, NoRtfFormatNoRtf) {
  // If registering the RTF format fails, no other clipboard call is made and the old text stays in
  // place.
  FakeClipboard.RegisterFails = true;
  FakeClipboardPutText(u"old");
  ExportDocumentToClipboard(Doc.data(), ClipboardReplace);
  EXPECT_EQ(FakeClipboard.Calls, (std::vector<std::string>{"register Rich Text Format"}));
  EXPECT_EQ(UnicodeOnClipboard(), std::u16string(u"old") + u'\0');
}

}  // namespace
