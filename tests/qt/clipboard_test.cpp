// The Qt platform's clipboard: what the program hands over reaches QClipboard
// in the types other programs read, and what other programs put there reaches
// the program; Copy and Append of a lesson end to end.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "export/clipboard_export.h"
#include "export/export_text.h"
#include "export/rtf_body.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "qt_app.h"

namespace {

// MeasureDocumentText allocates the buffer and gives its size, and DocumentToText fills it. A
// non-zero result yields an empty string; the buffer is freed either way.
QString ExportText(const uint8_t* doc, LetterShape shape) {
  char16_t* buffer = nullptr;
  const uint32_t size = MeasureDocumentText(doc, &buffer);
  const QString text = DocumentToText(doc, buffer, size, shape) == 0 ? QString::fromUtf16(buffer) : QString();
  MemFree(buffer);
  return text;
}

// Each SetClipboardBlock call below gets its own fresh MemAlloc copy rather than the test's array.
void* Block(const void* bytes, size_t size) {
  void* block = MemAlloc(size);
  std::memcpy(block, bytes, size);
  return block;
}

class QtClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApplication();
    // Starts empty so nothing put there by an earlier test is read back.
    QGuiApplication::clipboard()->clear();
  }
  // CopyAndAppendALesson changes App.font, which is set back here.
  void TearDown() override { ResetAppState(); }
};

TEST_F(QtClipboardTest, HandedOverBlocksReachTheClipboardWhenItCloses) {
  const uint32_t rtf = RegisterClipboardFormat(u"Rich Text Format");
  ASSERT_NE(rtf, 0u);
  // Format names match without regard to case, and a different name gets a different number.
  EXPECT_EQ(RegisterClipboardFormat(u"rich text format"), rtf);
  EXPECT_NE(RegisterClipboardFormat(u"Another Format"), rtf);

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "one exchange at a time";
  EXPECT_TRUE(EmptyClipboard());
  const char16_t text[] = u"\u05D0\u05D1 (x)\r\n";
  EXPECT_TRUE(SetClipboardBlock(ClipboardUnicodeText, Block(text, sizeof text), sizeof text));
  const char body[] = "{\\rtf1 \\u1488}";
  // The RTF body is handed over without its terminating zero.
  EXPECT_TRUE(SetClipboardBlock(rtf, Block(body, sizeof body - 1), sizeof body - 1));
  EXPECT_FALSE(SetClipboardBlock(0xBEEF, MemAlloc(4), 4)) << "an unknown format";
  // Nothing reaches QClipboard until the exchange closes, so the checks below come after this.
  CloseClipboard();

  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QString::fromUtf16(text));
  EXPECT_EQ(data->data("text/plain"), QString::fromUtf16(text).toUtf8());
  // The one RTF block is offered under each of these three MIME types.
  for (const char* type : {"text/rtf", "text/richtext", "application/rtf"}) {
    EXPECT_EQ(data->data(type), QByteArray(body)) << type;
  }

  // Outside an exchange nothing is read or handed over.
  size_t size = 1;
  EXPECT_EQ(ClipboardData(ClipboardUnicodeText, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(SetClipboardBlock(ClipboardUnicodeText, Block(text, sizeof text), sizeof text));
  EXPECT_FALSE(EmptyClipboard());
}

TEST_F(QtClipboardTest, ReadsWhatAnotherProgramPut) {
  auto* mime = new QMimeData;
  mime->setText(QString::fromUtf16(u"\u05D0 x"));
  mime->setData("application/rtf", "{\\rtf1 A}");
  QGuiApplication::clipboard()->setMimeData(mime);

  const uint32_t rtf = RegisterClipboardFormat(u"Rich Text Format");
  ASSERT_TRUE(OpenClipboard(nullptr));
  size_t size = 0;
  const void* text = ClipboardData(ClipboardUnicodeText, &size);
  ASSERT_NE(text, nullptr);
  // Text comes back as UTF-16 with a terminating zero, and size counts bytes: 3 units plus the
  // zero make 4 units, 8 bytes.
  ASSERT_EQ(size, 8u) << "three units and the zero";
  EXPECT_EQ(std::memcmp(text, u"\u05D0 x", 8), 0);
  // Found under application/rtf, the only RTF type set above, and returned without a terminator.
  const void* data = ClipboardData(rtf, &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), "{\\rtf1 A}");
  EXPECT_EQ(ClipboardData(RegisterClipboardFormat(u"Another Format"), &size), nullptr);
  CloseClipboard();

  // Emptied and closed: nothing is left.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  const QMimeData* now = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(!now || now->formats().isEmpty());
}

TEST_F(QtClipboardTest, CopyAndAppendALesson) {
  uint8_t* doc = LoadLesson(1, nullptr);
  ASSERT_NE(doc, nullptr);
  App.font.LetterBase = 97;
  // With LetterBase at 97 only plain text is handed over, with no RTF.
  ExportDocumentToClipboard(doc, ClipboardReplace);
  const QString first = QGuiApplication::clipboard()->text();
  EXPECT_EQ(first, ExportText(doc, {97, false}));
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/rtf"));
  ExportDocumentToClipboard(doc, ClipboardAppend);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), first + first);

  App.font.LetterBase = 1488;
  // With LetterBase at 1488 RTF is handed over too, and the text uses the shape ExportLetters
  // gives.
  ExportDocumentToClipboard(doc, ClipboardReplace);
  const QByteArray copied = QGuiApplication::clipboard()->mimeData()->data("text/rtf");
  EXPECT_TRUE(copied.startsWith(QByteArray(RtfHeader)));
  EXPECT_TRUE(copied.endsWith("}\r\n"));
  const QString text = QGuiApplication::clipboard()->text();
  EXPECT_EQ(text, ExportText(doc, ExportLetters()));
  ExportDocumentToClipboard(doc, ClipboardAppend);
  const QByteArray appended = QGuiApplication::clipboard()->mimeData()->data("text/rtf");
  // Appending merges into one RTF document: the first copy less its closing "}\r\n", then
  // RtfSeparator, then the new copy less its RtfHeader. Header H, body B and "}\r\n" thus become H
  // B separator B "}\r\n".
  EXPECT_EQ(appended, copied.left(copied.size() - 3) + RtfSeparator + copied.mid(int(std::strlen(RtfHeader))));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), text + text);
  MemFree(doc);
}

}  // namespace
