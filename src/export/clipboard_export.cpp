/*
 * Puts an article document on the clipboard. MeasureDocumentText sizes a buffer, DocumentToText
 * fills it with export text shaped by ExportLetters, and PutTextOnClipboard places that text. With
 * a letter base up to 256 it goes as plain Unicode text; above 256 it goes as RTF, with the same
 * text beside it as Unicode. For Append, the current content is read first with ReadClipboardCopy,
 * which opens and closes the clipboard by itself. That is why every read happens before the
 * clipboard is opened for writing and emptied.
 */
#include "export/clipboard_export.h"

#include <cstring>

#include "core/app_state.h"
#include "documents/allocator.h"
#include "export/export_text.h"
#include "export/rtf_body.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "textpane/text_pane.h"

namespace {

const char16_t RtfFormatName[] = u"Rich Text Format";

bool UnicodeBase() {
  // Of the bases 97, 224 and 1488, only 1488 passes, so only Unicode letters take the RTF path.
  return App.font.LetterBase > 256;
}

size_t UnitCount(const char16_t* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// A new block (MemAlloc) of the old Unicode text (oldSize bytes, may be 0)
// followed by text and its zero unit; nullptr when memory cannot be had.
char16_t* JoinText(const uint8_t* old, size_t oldSize, const char16_t* text, size_t* blockSize) {
  // Copies from ReadClipboardCopy carry no zero of their own, so the joined block holds a single
  // terminator: the one copied along with text.
  const size_t newSize = (UnitCount(text) + 1) * sizeof(char16_t);
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(oldSize + newSize));
  if (!block) return nullptr;
  if (oldSize) std::memcpy(block, old, oldSize);
  std::memcpy(block + oldSize, text, newSize);
  *blockSize = oldSize + newSize;
  return reinterpret_cast<char16_t*>(block);
}

bool IsTrailingSpace(uint8_t b) {
  return b == '\r' || b == '\n' || b == ' ' || b == '\t';
}

}  // namespace

LetterShape ExportLetters() {
  const bool reverse = (App.Flags & FlagReverse) != 0;
  return LetterShape{App.font.LetterBase, UnicodeBase() ? !reverse : reverse};
}

void ExportToClipboard(TextPane* pane, ClipboardAction action) {
  if (!pane || !pane->Document) return;
  ExportDocumentToClipboard(pane->Document, action);
}

void ExportDocumentToClipboard(const uint8_t* document, ClipboardAction action) {
  char16_t* text = nullptr;
  const uint32_t size = MeasureDocumentText(document, &text);
  if (!text) return;
  if (DocumentToText(document, text, size, ExportLetters()) == 0) PutTextOnClipboard(text, action);
  MemFree(text);
}

uint8_t* ReadClipboardCopy(uint32_t format, size_t* size) {
  *size = 0;
  if (!OpenClipboard(App.MainWindow)) return nullptr;
  size_t have = 0;
  const uint8_t* data = static_cast<const uint8_t*>(ClipboardData(format, &have));
  if (!data) {
    CloseClipboard();
    return nullptr;
  }
  // Measured within the data the clipboard gave, whether or not it ends with a zero.
  size_t n = 0;
  // Unicode text is walked two bytes at a time and ends at a zero pair; a trailing odd byte is not
  // taken. With the 7 bytes a,0,b,0,0,0,x, n stops at 4.
  if (format == ClipboardUnicodeText) {
    while (n + 1 < have && (data[n] | data[n + 1]) != 0) n += 2;
  } else {
    while (n < have && data[n] != 0) ++n;
  }
  uint8_t* copy = static_cast<uint8_t*>(AllocateOrAbort(n));
  if (!copy) {
    CloseClipboard();
    return nullptr;
  }
  std::memcpy(copy, data, n);
  CloseClipboard();
  *size = n;
  return copy;
}

void PutTextOnClipboard(const char16_t* text, ClipboardAction action) {
  if (UnicodeBase()) {
    PutRtfOnClipboard(text, action);
    return;
  }
  size_t oldSize = 0;
  // This read comes before the clipboard is opened below, because ReadClipboardCopy opens and
  // closes it itself.
  uint8_t* old = action == ClipboardAppend ? ReadClipboardCopy(ClipboardUnicodeText, &oldSize) : nullptr;
  size_t blockSize = 0;
  char16_t* block = JoinText(old, oldSize, text, &blockSize);
  MemFree(old);
  if (!OpenClipboard(App.MainWindow)) {
    MemFree(block);
    return;
  }
  // The clipboard is emptied even when the join failed, so a failed Copy leaves it empty rather
  // than holding its former content.
  EmptyClipboard();
  if (block) SetClipboardBlock(ClipboardUnicodeText, block, blockSize);
  CloseClipboard();
}

void PutRtfOnClipboard(const char16_t* text, ClipboardAction action) {
  const uint32_t rtf = RegisterClipboardFormat(RtfFormatName);
  if (!rtf) return;
  size_t oldSize = 0;
  uint8_t* old = action == ClipboardAppend ? ReadClipboardCopy(rtf, &oldSize) : nullptr;
  // The old RTF without its trailing white space and its closing brace. RTF
  // that comes down to nothing is no RTF to append to: the new one gets a header.
  size_t keep = oldSize;
  while (keep > 0 && IsTrailingSpace(old[keep - 1])) --keep;
  // For old RTF that ends in a closing brace and CR LF, keep stops before the brace. The separator
  // and body then go inside the old group, and the trailer supplies its closing brace again.
  if (keep > 0 && old[keep - 1] == '}') --keep;
  // The plain text that goes beside it joins the same way.
  size_t oldTextSize = 0;
  // Without old RTF to append to, the plain text is not read either, so both formats are replaced
  // together.
  uint8_t* oldText = keep > 0 ? ReadClipboardCopy(ClipboardUnicodeText, &oldTextSize) : nullptr;

  if (!OpenClipboard(App.MainWindow)) {
    MemFree(old);
    MemFree(oldText);
    return;
  }
  EmptyClipboard();
  size_t bodyLength = 0;
  char* body = MakeRtfBody(text, &bodyLength);
  if (!body) {  // the program is ending for lack of memory
    MemFree(old);
    MemFree(oldText);
    CloseClipboard();
    return;
  }

  // The extra 6 bytes cover the 3-byte trailer and the zero written after it.
  const size_t room = bodyLength + keep + (keep > 0 ? RtfSeparatorLength + 6 : RtfHeaderLength + 6);
  char* block = static_cast<char*>(MemAlloc(room));
  size_t length = 0;
  if (block) {
    if (keep > 0) {
      std::memcpy(block, old, keep);
      std::memcpy(block + keep, RtfSeparator, RtfSeparatorLength);
      length = keep + RtfSeparatorLength;
    } else {
      std::memcpy(block, RtfHeader, RtfHeaderLength);
      length = RtfHeaderLength;
    }
    std::memcpy(block + length, body, bodyLength);
    length += bodyLength;
    std::memcpy(block + length, RtfTrailer, RtfTrailerLength);
    length += RtfTrailerLength;
    block[length] = 0;
  }
  MemFree(old);
  MemFree(body);
  // Both formats are set within one opening, so they stand on the clipboard together. The plain
  // text is set even when the RTF block could not be had.
  if (block) SetClipboardBlock(rtf, block, length);

  size_t textSize = 0;
  char16_t* plain = JoinText(oldText, oldTextSize, text, &textSize);
  MemFree(oldText);
  if (plain) SetClipboardBlock(ClipboardUnicodeText, plain, textSize);
  CloseClipboard();
}
