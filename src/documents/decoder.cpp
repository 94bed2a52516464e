// SPDX-License-Identifier: MIT
#include "documents/decoder.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "documents/lesson_store.h"
#include "platform/memory.h"
#include "platform/message_box.h"

// The window decoder reads eight stream bytes as one number, byte i in bits
// 8i to 8i + 7, and writes a space pair as one.
static_assert(std::endian::native == std::endian::little, "the window decoder expects little-endian words");

static void SetStatus(int* status, int code) {
  if (status) *status = code;
}

namespace {

// How the stream is decoded, fastest first:
//
// Windows. Which code comes next depends on the one before (a reference
// takes the byte after it, a run the next 1 to 8), so a decoder that reads
// code after code waits for each code byte before it knows where the next one
// is, or guesses, and on this text a guess between a literal and a reference
// is wrong about one time in three. Instead, the codes of a window of up to 64
// stream bytes are found at once: one bit per byte says "0x80 to 0xBF", and in
// a row of such bytes the codes are the first, third, fifth... byte of the row
// (each takes the next as its second byte), since a row always begins where a
// code begins. Literals then need no step of their own: the bytes between two
// other codes are copied as they stand, 16 at a time, and only references,
// space pairs and runs are visited, each without a branch on its kind.
//
// A window writes up to 15 bytes past what its codes yield and reads up to 16
// stream bytes past its end, for later steps to overwrite and never to use, so
// windows run only while that slack lies inside the stream and the document.
// Everything near the two ends goes through the checked loop, which cuts
// every copy at the document's end as the scheme requires.

constexpr uint64_t TopBits = 0x8080808080808080;
constexpr uint64_t OddBits = 0xAAAAAAAAAAAAAAAA;  // positions 1, 3, 5, ...
constexpr size_t WindowSize = 64;
constexpr size_t Reach = 16;  // bytes a copy may read or write past the bytes it yields

uint64_t Load64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

void Store64(uint8_t* p, uint64_t w) {
  std::memcpy(p, &w, 8);
}

// Bit i set where byte i of x has its top bit set (the other bits clear).
uint64_t ByteBits(uint64_t x) {
  return ((x >> 7) * 0x0102040810204080) >> 56;
}

// Copies n bytes, 16 whatever n is (most stretches are short, many empty):
// up to 16 more are written.
void CopyStretch(uint8_t* out, const uint8_t* from, size_t n) {
  Store64(out, Load64(from));
  Store64(out + 8, Load64(from + 8));
  for (size_t k = 16; k < n; k += 8) Store64(out + k, Load64(from + k));
}

struct Cursor {
  const uint8_t* In;
  const uint8_t* InEnd;
  uint8_t* Out;
  uint8_t* Start;
  uint8_t* OutEnd;
};

enum class Step { Next, Checked, Broken };

// What the space pairs 0xC0 to 0xFF yield, two bytes each, with room for
// copying ten bytes from any of them.
constexpr auto SpacePairs = [] {
  std::array<uint8_t, 2 * 64 + 8> text{};
  for (int i = 0; i < 64; ++i) {
    text[2 * i] = ' ';
    text[2 * i + 1] = uint8_t(0x40 + i);
  }
  return text;
}();

// The most a window can write: every code yields at most five bytes per
// stream byte (a reference ten for two), the window takes at most one byte
// past its size, and a copy writes up to Reach bytes further.
constexpr size_t MostWindowOutput = 5 * (WindowSize + 1) + Reach;

// Decodes the codes that begin in the size bytes at c.In (size a multiple of 8,
// at most 64, with 1 + Reach more stream bytes after them, and at least 8
// document bytes already written). Returns Next with the cursor after the
// window, Checked with it at the first code the checked loop must take (too
// close to the document's end), or Broken. Only a window that starts less than
// MostWindowOutput bytes before the document's end (NearTheEnd) checks the
// room left before each code.
template <bool NearTheEnd>
Step DecodeWindow(Cursor& c, size_t size) {
  // Kept in locals: a store through a byte pointer might change the cursor, so
  // the compiler would read its fields again after every copy.
  const uint8_t* const in = c.In;
  uint8_t* const start = c.Start;
  uint8_t* const outEnd = c.OutEnd;
  uint64_t refs = 0, others = 0;  // 0x80 to 0xBF; 0xC0 to 0xFF and 1 to 8
  for (size_t k = 0; k < size; k += 8) {
    const uint64_t w = Load64(in + k);
    const uint64_t top = w & TopBits;                 // 0x80 to 0xFF
    const uint64_t bit6 = (w << 1) & TopBits;         // bit 6 moved up to bit 7
    const uint64_t low = w & ~TopBits;                // below 0x80 no carry leaves a byte
    const uint64_t atLeast1 = (low + 0x7F7F7F7F7F7F7F7F) & TopBits;
    const uint64_t atLeast9 = (low + 0x7777777777777777) & TopBits;
    refs |= ByteBits(top & ~bit6) << k;
    others |= ByteBits((top & bit6) | (~top & atLeast1 & ~atLeast9)) << k;
  }
  // A row of reference bytes begins at a code, so its codes are at the row's
  // even offsets: rows that begin at an even position keep their even bits,
  // the others their odd bits. Adding a row's first bit to a row that begins
  // at an odd position clears it (the carry stops past the row), which tells
  // the two kinds of row apart. A run's bytes are not codes, but the window
  // ends at the first run.
  const uint64_t rowStarts = refs & ~(refs << 1);
  const uint64_t evenRows = ((rowStarts & OddBits) + refs) & refs;
  const uint64_t refCodes = (evenRows & ~OddBits) | (refs & ~evenRows & OddBits);
  // The codes other than literals; a reference's second byte is no code.
  uint64_t events = refCodes | (others & ~(refCodes << 1));

  uint8_t* out = c.Out;
  const uint8_t* literals = in;  // the literals before the next event begin here
  while (events) {
    const uint8_t* const p = in + std::countr_zero(events);
    events &= events - 1;
    const size_t n = size_t(p - literals);
    if (NearTheEnd && size_t(outEnd - out) < n + Reach) {
      c.In = literals;
      c.Out = out;
      return Step::Checked;
    }
    CopyStretch(out, literals, n);
    out += n;

    const unsigned code = p[0];
    if (code < 0x80) {
      // A run, the window's last code; its bytes lie within the window's reach.
      Store64(out, Load64(p + 1));
      c.In = p + 1 + code;
      c.Out = out + code;
      return Step::Next;
    }
    // A reference or a space pair, told apart without a branch: which of the
    // two comes next is not predictable. A pair is copied from SpacePairs,
    // with its "distance" taken as 8 for the check.
    const unsigned second = p[1];
    const uint64_t reference = uint64_t(0) - (code < 0xC0);  // all ones or zero
    const size_t distance = ((code << 8 | second) >> 3) & 0x7FF;
    const size_t beyond8 = (distance - 8) & reference;
    const size_t written = size_t(out - start);
    if (beyond8 > written - 8) {  // a distance below 8, or one that reaches before the start
      if (distance == 0 || distance > written) return Step::Broken;
      // Overlapping: each byte may be one this reference has just written.
      const size_t length = (second & 7) + 3;
      const uint8_t* const from = out - distance;
      for (size_t i = 0; i < length; ++i) out[i] = from[i];
      out += length;
      literals = p + 2;
      continue;
    }
    // Eight bytes then two, whatever the length: the second copy reads only
    // bytes the first has already written, as a byte-by-byte copy would.
    const uint8_t* const from = reinterpret_cast<const uint8_t*>(
        ((uintptr_t(out) - 8 - beyond8) & reference) | (uintptr_t(SpacePairs.data() + 2 * (code & 0x3F)) & ~reference));
    Store64(out, Load64(from));
    std::memcpy(out + 8, from + 8, 2);
    out += (((second & 7) + 1) & reference) + 2;
    literals = p + 1 + (reference & 1);
  }
  // The literals up to the window's end, which lies one further when its last
  // byte begins a reference.
  const uint8_t* const end = in + size + ((refCodes >> (size - 1)) & 1);
  const size_t n = size_t(end - literals);
  if (NearTheEnd && size_t(outEnd - out) < n + Reach) {
    c.In = literals;
    c.Out = out;
    return Step::Checked;
  }
  CopyStretch(out, literals, n);
  c.In = end;
  c.Out = out + n;
  return Step::Next;
}

// The checked loop: decodes code after code, cutting every copy at the
// document's end, until the output reaches stop or either end is reached.
// Returns false for a stream that would read outside its input or before the
// start of the output.
bool DecodeChecked(Cursor& c, const uint8_t* stop) {
  const uint8_t* in = c.In;
  uint8_t* out = c.Out;
  bool ok = true;
  while (out < stop && in < c.InEnd) {
    const uint8_t code = *in++;
    if (code < 0x80) {
      if (code == 0 || code > 8) {
        *out++ = code;
        continue;
      }
      // A literal run; bytes past the output end are dropped unread.
      size_t n = code;
      const size_t room = size_t(c.OutEnd - out);
      if (n > room) n = room;
      if (n > size_t(c.InEnd - in)) {
        ok = false;
        break;
      }
      std::memcpy(out, in, n);
      in += n;
      out += n;
    } else if (code >= 0xC0) {
      *out++ = ' ';
      if (out < c.OutEnd) *out++ = code ^ 0x80;
    } else {
      if (in == c.InEnd) {
        ok = false;
        break;
      }
      const unsigned v = unsigned(code) << 8 | *in++;
      const size_t distance = (v >> 3) & 0x7FF;
      size_t n = (v & 7) + 3;
      if (distance == 0 || distance > size_t(out - c.Start)) {
        ok = false;
        break;
      }
      const size_t room = size_t(c.OutEnd - out);
      if (n > room) n = room;
      // Byte by byte: each byte may be one this reference has just written.
      const uint8_t* const from = out - distance;
      for (size_t i = 0; i < n; ++i) out[i] = from[i];
      out += n;
    }
  }
  c.In = in;
  c.Out = out;
  return ok;
}

}  // namespace

uint8_t* DecodeStream(StreamDescriptor* stream, int* status) {
  if (!stream || stream->OutputLength == 0 || !stream->Input) {
    SetStatus(status, StatusNothingToDecode);
    return nullptr;
  }
  // The document, its terminating zero and the spare byte, plus a zero tail.
  const uint32_t length = stream->OutputLength;
  uint8_t* const start = static_cast<uint8_t*>(MemAlloc(size_t(length) + 2 + DocumentTailZeros));
  if (!start) {
    SetStatus(status, StatusNotLoaded);
    return nullptr;
  }
  stream->Reserved = 0;

  Cursor cursor = {stream->Input, stream->Input + stream->InputLength, start, start, start + length};
  // Windows need eight bytes of output behind them (see DecodeWindow).
  bool ok = DecodeChecked(cursor, start + (length < 8 ? length : 8));
  while (ok) {
    const size_t left = size_t(cursor.InEnd - cursor.In);
    // A window may end one byte past its size, and read Reach bytes further.
    if (left < 8 + 1 + Reach) break;
    const size_t size = left >= WindowSize + 1 + Reach ? WindowSize : (left - 1 - Reach) & ~size_t(7);
    const Step step = size_t(cursor.OutEnd - cursor.Out) >= MostWindowOutput ? DecodeWindow<false>(cursor, size)
                                                                              : DecodeWindow<true>(cursor, size);
    if (step == Step::Broken) ok = false;
    if (step != Step::Next) break;
  }
  // Near the ends, every step is cut or checked.
  if (ok) ok = DecodeChecked(cursor, cursor.OutEnd);

  uint8_t* const outEnd = cursor.OutEnd;
  if (!ok || cursor.Out != outEnd) {
    MemFree(start);
    return ReportBufferError(status);
  }
  std::memset(outEnd, 0, 2 + DocumentTailZeros);
  return start;
}

uint8_t* ReportBufferError(int* status) {
  ShowMessageBox(nullptr, u"UnCompress() buffer error!", nullptr, BoxButtonsOk);
  SetStatus(status, StatusBufferError);
  return nullptr;
}
