// Copy and Append to ClipBoard from the menu of the running program: the
// active pane's document goes on the clipboard.
#include "core/command_ids.h"
#include "export/clipboard_export.h"
#include "export_support.h"
#include "fake/fake_clipboard.h"
#include "platform/clipboard.h"
#include "shell/shell_fixture.h"

namespace {

// Looks the format up by name through FakeClipboardFormat, which also registers the name if
// nothing has yet. Gives "" when nothing is stored under it.
std::string Rtf() {
  const auto it = FakeClipboard.Data.find(FakeClipboardFormat(u"Rich Text Format"));
  return it == FakeClipboard.Data.end() ? "" : Bytes(it->second);
}

using ExportWireUpTest = ShellTest;

// Each queued action runs after the command queued before it has been handled, so it sees the
// clipboard that command left.
TEST_F(ExportWireUpTest, CopyTheArticleThenAppendTheCommentary) {
  // Base 1488 (the default): RTF.
  std::string article, commentary;
  FakeQueue(MsgCommand, CommandCopy);
  FakeQueueAction([&] {
    article = RtfBody(ExportText(App.TopPane->Document, ExportLetters()));
    // Copy replaces the clipboard with one whole document made of header, body and trailer.
    EXPECT_EQ(Rtf(), RtfHeader + article + RtfTrailer);
    EXPECT_EQ(FakeClipboard.Owner, App.MainWindow);
    // The pane a tap made active.
    App.ActivePane = App.BottomPane;
  });
  FakeQueue(MsgCommand, CommandAppend);
  FakeQueueAction([&] {
    commentary = RtfBody(ExportText(App.BottomPane->Document, ExportLetters()));
    // Append keeps the earlier body and adds RtfSeparator and the new body inside the same header
    // and trailer.
    EXPECT_EQ(Rtf(), RtfHeader + article + RtfSeparator + commentary + RtfTrailer);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(article.empty());
  EXPECT_FALSE(commentary.empty());
  // The two panes must hold different documents, or Append could pass by repeating Copy.
  EXPECT_NE(article, commentary);
}

// With base 224 the export goes out as Unicode text only.
TEST_F(ExportWireUpTest, CopyWithBase224IsText) {
  SetSetting(u"FontAsciiBase", 224);
  FakeQueue(MsgCommand, CommandCopy);
  FakeQueueAction([] {
    const std::vector<uint8_t>& data = FakeClipboard.Data[ClipboardUnicodeText];
    // The stored bytes are halved into UTF-16 units; the last unit is the zero terminator.
    std::u16string text(data.size() / 2, 0);
    std::memcpy(text.data(), data.data(), text.size() * 2);
    EXPECT_EQ(text, ExportText(App.TopPane->Document, {224, false}) + u'\0');
    // Exactly one format is present, so no RTF was written.
    EXPECT_EQ(FakeClipboard.Data.size(), 1u);
  });
  EXPECT_EQ(Run(), 0);
}

}  // namespace
