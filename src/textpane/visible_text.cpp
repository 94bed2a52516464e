// SPDX-License-Identifier: MIT
#include "textpane/visible_text.h"

#include <cstring>

#include "documents/letter_code.h"
#include "documents/record_format.h"
#include "platform/memory.h"
#include "textpane/paint.h"

namespace {

// Unicode Hebrew: what a screen reader understands, whatever font draws the screen.
constexpr int32_t UnicodeLetters = 1488;

struct TextSink {
  char16_t* Buffer;
  int32_t Capacity;
  int32_t Length;
};

void Put(TextSink* sink, char16_t unit) {
  if (sink->Length < sink->Capacity - 1) sink->Buffer[sink->Length] = unit;
  ++sink->Length;
}

// Appends length stored letters in reading order, without the spaces at their
// ends (where the line was broken): a reversed paragraph's run is turned
// round, its brackets swapped so that they still open and close. Returns
// false when memory ran out; *put tells whether anything was appended.
bool PutRun(TextSink* sink, const uint8_t* run, int32_t length, bool reversed, bool* put) {
  *put = false;
  if (length <= 0) return true;
  char16_t* units = MakeDisplayText(run, static_cast<size_t>(length), LetterShape{UnicodeLetters, reversed}, nullptr);
  if (!units) return false;
  const char16_t* first = units;
  while (*first == u' ') ++first;
  const char16_t* end = first;
  while (*end) ++end;
  while (end > first && end[-1] == u' ') --end;
  for (const char16_t* at = first; at < end; ++at) Put(sink, *at);
  *put = end > first;
  MemFree(units);
  return true;
}

// Appends one text line: the paragraph's hanging word first when the line has
// one (a reversed paragraph stores it after the run, another one before it).
bool PutLine(TextSink* sink, const uint8_t* document, const LineRecord& line) {
  const uint8_t* text = document + line.TextOffset;
  const bool reversed = (line.Style & StyleReversed) != 0;
  bool word = false;
  if (line.HangWidth != 0) {
    const uint8_t* hang = text;
    int32_t length = 0;
    if (reversed) {
      hang = text + line.Length;
      while (*hang == ' ') ++hang;
      length = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(hang)));
    } else {
      while (hang[length] && hang[length] != ' ') ++length;
      int32_t after = length;
      while (text[after] == ' ') ++after;
      text += after;
    }
    if (!PutRun(sink, hang, length, reversed, &word)) return false;
    if (word) Put(sink, u' ');
  }
  bool run = false;
  if (!PutRun(sink, text, line.Length, reversed, &run)) return false;
  if (word && !run) --sink->Length;  // the space before a run with nothing in it
  return true;
}

}  // namespace

int32_t VisibleText(const TextPane* pane, char16_t* buffer, int32_t capacity) {
  TextSink sink{buffer, buffer ? capacity : 0, 0};
  if (pane && pane->Document && pane->Lines) {
    // Read from a copy: finding the first line may bring a FirstVisible past
    // the document back, which is the next paint's business, not a reader's.
    TextPane view = *pane;
    VisibleStart at = FindFirstVisible(&view);
    for (const LineRecord* line = at.line; line->Style; ++line) {
      const int32_t h = line->Height;
      if (at.room < h) break;  // only the lines drawn whole
      if (line != at.line) Put(&sink, u'\n');
      if (!IsRule(line->Style) && !PutLine(&sink, pane->Document, *line)) return -1;
      at.room -= h;
      // A blank line read as an empty one, when a drawn line follows it.
      if (line->Style & StyleBlankAfter) {
        at.room -= h;
        if (line[1].Style && at.room >= line[1].Height) Put(&sink, u'\n');
      }
    }
  }
  if (sink.Capacity > 0) sink.Buffer[sink.Length < sink.Capacity ? sink.Length : sink.Capacity - 1] = 0;
  return sink.Length;
}
