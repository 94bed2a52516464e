// SPDX-License-Identifier: MIT
#include "documents/letter_code.h"

#include <cstring>

#include "platform/memory.h"

DisplayBuffer SharedDisplayBuffer;

char16_t* MakeDisplayText(const uint8_t* bytes, size_t n, LetterShape shape, DisplayBuffer* buffer) {
  char16_t* out;
  if (buffer && buffer->Units && buffer->Capacity >= n) {
    out = buffer->Units;
  } else {
    out = static_cast<char16_t*>(MemAlloc((n + 1) * sizeof(char16_t)));
    if (!out) return nullptr;
    if (buffer) {
      MemFree(buffer->Units);
      buffer->Units = out;
      buffer->Capacity = static_cast<uint32_t>(n);
    }
  }

  const uint16_t base = static_cast<uint16_t>(shape.Base);
  size_t count = 0;
  for (; count < n && bytes[count] != 0; ++count) {
    // Chosen without a branch: letters, spaces and marks follow each other
    // too irregularly to be guessed.
    const uint8_t b = bytes[count];
    const uint16_t letter = static_cast<uint16_t>(0 - (static_cast<uint8_t>(b - 0x61) <= 0x7B - 0x61));
    const uint16_t brace = static_cast<uint16_t>(0 - (b == 0x7E));
    out[count] = static_cast<char16_t>(b + (letter & (base - 0x61)) + (brace & (u'{' - 0x7E)));
  }
  out[count] = 0;

  // Mirroring works on the n units asked for; a text cut short by a zero byte
  // is mirrored only over what was converted, so no unit past the terminator moves in.
  if (n > 0 && base != 97 && shape.Reverse) MirrorReverse(out, count);
  return out;
}

static char16_t MirrorBracket(char16_t u) {
  switch (u) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    default: return u;
  }
}

int MirrorReverse(char16_t* units, size_t n) {
  char16_t* work = static_cast<char16_t*>(MemAlloc(n * sizeof(char16_t)));
  if (!work) return 1;
  std::memcpy(work, units, n * sizeof(char16_t));
  for (size_t i = 0; i < n; ++i) units[i] = MirrorBracket(work[n - 1 - i]);
  MemFree(work);
  return 0;
}

void FreeDisplayBuffer(DisplayBuffer* buffer) {
  MemFree(buffer->Units);
  buffer->Units = nullptr;
  buffer->Capacity = 0;
}
