/*
 * Turns an article document into export text in two passes. MeasureDocumentText walks the records
 * to size and allocate a buffer. DocumentToText then writes into it through WriteExportText, which
 * checks each piece against the room left before writing it.
 */
#include "export/export_text.h"

#include "core/app_state.h"
#include "documents/allocator.h"
#include "documents/record_format.h"
#include "platform/message_box.h"

uint32_t RuleDashCount(uint8_t param) {
  // Example: param 100 gives 100 dashes, and param 200 gives (200 - 160) × 2 = 80.
  return param <= 160 ? param : (param - 160u) * 2u;
}

uint32_t MeasureDocumentText(const uint8_t* document, char16_t** buffer) {
  uint32_t lines = 0;   // CR LF pairs: one per record, two after a blank line
  uint32_t extras = 0;  // dashes of the rules and indent spaces of the text records
  const uint8_t* record = document;
  for (; record[0] != 0; record = NextParagraphRecord(record)) {
    lines += (record[0] & StyleBlankAfter) ? 2 : 1;
    extras += IsRule(record[0]) ? RuleDashCount(record[1]) : (record[1] & ParamIndent);
  }
  const uint32_t length = static_cast<uint32_t>(record - document);
  const uint32_t size = 2 * (length + length / 2 + 2 * lines + extras + 1);
  *buffer = static_cast<char16_t*>(AllocateOrAbort(size));
  return size;
}

char16_t* RuleDashes(const uint8_t* record, char16_t* output) {
  for (uint32_t n = RuleDashCount(record[1]); n > 0; --n) *output++ = u'-';
  return output;
}

namespace {

enum class Written { Whole, TooLong, NoMemory };

// Writes the export text into capacity units, the ending zero included; every
// piece is checked before it is written, so a text that would not fit stops short.
Written WriteExportText(const uint8_t* document, char16_t* buffer, uint32_t capacity, LetterShape shape) {
  // Without this check, capacity - 1 in fits would wrap around.
  if (capacity == 0) return Written::TooLong;
  uint32_t at = 0;
  // One unit is always held back for the ending zero, so at stays at most capacity - 1.
  const auto fits = [&](uint32_t units) { return units <= capacity - 1 - at; };

  for (const uint8_t* record = document; record[0] != 0; record = NextParagraphRecord(record)) {
    const uint8_t style = record[0];
    const uint8_t param = record[1];
    if (IsRule(style)) {
      if (!fits(RuleDashCount(param))) return Written::TooLong;
      at = static_cast<uint32_t>(RuleDashes(record, buffer + at) - buffer);
    } else {
      const uint8_t* text = record + 2;
      size_t n = 0;
      while (text[n]) ++n;
      // The shared buffer is rewritten by the next call, so the units are copied out before the
      // next record is converted.
      const char16_t* units = MakeDisplayText(text, n, shape, &SharedDisplayBuffer);
      if (!units) return Written::NoMemory;
      uint32_t count = 0;
      while (units[count]) ++count;
      const uint32_t indent = param & ParamIndent;
      if (!fits(count + indent)) return Written::TooLong;
      for (uint32_t i = 0; i < count; ++i) buffer[at++] = units[i];
      for (uint32_t i = 0; i < indent; ++i) buffer[at++] = u' ';
    }
    const uint32_t breaks = (style & StyleBlankAfter) ? 2 : 1;
    if (!fits(2 * breaks)) return Written::TooLong;
    for (uint32_t i = 0; i < breaks; ++i) {
      buffer[at++] = u'\r';
      buffer[at++] = u'\n';
    }
  }
  buffer[at] = 0;
  return Written::Whole;
}

}  // namespace

int DocumentToText(const uint8_t* document, char16_t* buffer, uint32_t size, LetterShape shape) {
  // size / 2 turns bytes into units; an odd last byte is left unused.
  switch (WriteExportText(document, buffer, size / 2, shape)) {
    case Written::Whole:
      return 0;
    case Written::TooLong:
      ShowMessageBox(App.MainWindow, u"(obuf > (start + size))", nullptr, BoxButtonsOk);
      return 1;
    default:
      return 1;
  }
}
