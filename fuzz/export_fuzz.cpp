// Arbitrary documents through the clipboard export: the export text never
// passes its buffer (nor a shorter one it is given), the RTF body never passes
// its counted length, and Copy then Append of RTF keeps the clipboard's RTF
// whole. The first two bytes are the letter base (any 16-bit value, so every
// unit reaches the RTF writer), the third chooses the mirroring and the size
// of a buffer that is too small; the rest is the document, given the end
// record the store's documents have.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/app_state.h"
#include "export/clipboard_export.h"
#include "export/export_text.h"
#include "export/rtf_body.h"
#include "fake/fake.h"
#include "platform/clipboard.h"
#include "platform/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  FakeReset();
  ResetAppState();
  const LetterShape shape = {int32_t(data[0] | data[1] << 8), (data[2] & 1) != 0};
  std::vector<uint8_t> document(data + 3, data + size);
  document.insert(document.end(), {0, 0, 0, 0});

  char16_t* text = nullptr;
  const uint32_t bytes = MeasureDocumentText(document.data(), &text);
  if (!text) std::abort();
  if (DocumentToText(document.data(), text, bytes, shape) != 0) std::abort();
  size_t units = 0;
  while (text[units]) ++units;
  if ((units + 1) * 2 > bytes) std::abort();

  // A buffer of another size (a block of exactly that size) is never passed.
  const uint32_t shortSize = uint32_t((units + 1) * 2 * (data[2] >> 1) / 64);
  char16_t* small = static_cast<char16_t*>(std::malloc(shortSize ? shortSize : 1));
  const int status = DocumentToText(document.data(), small, shortSize, shape);
  if (status != (shortSize >= (units + 1) * 2 ? 0 : 1)) std::abort();
  std::free(small);

  // The body in a block of exactly the counted length.
  const size_t counted = RtfBodyLength(text);
  char* body = static_cast<char*>(std::malloc(counted));
  const size_t written = WriteRtfBody(text, body);
  if (written > counted) std::abort();
  std::free(body);

  // Copy, then Append, as RTF: one header, one separator, one trailer.
  App.font.LetterBase = 1488;
  PutRtfOnClipboard(text, ClipboardReplace);
  PutRtfOnClipboard(text, ClipboardAppend);
  const std::vector<uint8_t>& rtf = FakeClipboard.Data[FakeClipboardFormat(u"Rich Text Format")];
  const size_t expected = RtfHeaderLength + 2 * written + RtfSeparatorLength + RtfTrailerLength;
  if (rtf.size() != expected || std::memcmp(rtf.data(), RtfHeader, RtfHeaderLength) != 0) std::abort();
  if (FakeClipboard.IsOpen) std::abort();

  MemFree(text);
  FreeDisplayBuffer(&SharedDisplayBuffer);
  return 0;  // the next input's reset clears the fake
}
