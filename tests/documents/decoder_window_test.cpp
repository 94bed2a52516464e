// SPDX-License-Identifier: MIT
// The decoder finds the codes of up to 64 stream bytes at once, from which
// bytes are 0x80 to 0xBF: a reference's second byte is no code, whatever its
// value. These streams are long (many windows each) and crowd the cases that
// finding can get wrong: rows of reference codes whose second bytes are
// themselves 0x80 to 0xBF, rows of odd and even length starting at odd and
// even positions, second bytes that look like runs or space pairs, runs whose
// bytes look like references, references over a window's edge, and broken
// references and document ends inside a window. Each must decode exactly as
// the plain byte-at-a-time decoder says.
#include <string>
#include <vector>

#include "decoder_check.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

using DecoderWindowTest = ProgramTest;

TEST_F(DecoderWindowTest, AgreesOnStreamsCrowdedWithLookAlikes) {
  XorShift next{88172645u};
  // Second bytes by the code they look like: reference, space pair, run, zero, literal.
  auto secondByte = [&] {
    switch (next() % 5) {
      case 0: return uint8_t(0x80 + next() % 0x40);
      case 1: return uint8_t(0xC0 + next() % 0x40);
      case 2: return uint8_t(1 + next() % 8);
      case 3: return uint8_t(0);
      default: return uint8_t(0x09 + next() % 0x77);
    }
  };
  int decoded = 0, refused = 0;
  for (int round = 0; round < 600; ++round) {
    Bytes stream;
    size_t produced = 0;
    // In every fifth stream one reference reaches too far (or is 0 back).
    bool breakOne = round % 5 == 0;
    const size_t breakAfter = 100 + next() % 1500;
    // Starts with literals, so that references have something to reach.
    for (int i = 0; i < 16; ++i, ++produced) stream.push_back(uint8_t('a' + i));
    while (stream.size() < 1800) {
      const unsigned kind = next() % 8;
      if (kind < 4) {
        // A row of references: each second byte chosen by class, then a
        // distance within what was written from the code's own bits.
        const unsigned row = 1 + next() % 9;
        for (unsigned k = 0; k < row; ++k) {
          const uint8_t second = secondByte();
          const size_t low = second >> 3;
          size_t high = produced > low ? (produced - low) / 32 : 0;
          if (high > 0x3F) high = 0x3F;
          high = high == 0 ? 0 : next() % (high + 1);
          size_t distance = high << 5 | low;
          if (distance == 0 || distance > produced) {
            // No valid distance with this second byte: take one that is.
            const size_t d = 1 + next() % (produced < 2047 ? produced : 2047);
            stream.push_back(uint8_t(0x80 | d >> 5));
            stream.push_back(uint8_t((d & 0x1F) << 3 | (next() % 8)));
            distance = d;
          } else {
            stream.push_back(uint8_t(0x80 | high));
            stream.push_back(second);
          }
          if (breakOne && stream.size() >= breakAfter) {
            breakOne = false;
            const bool far = produced < 2047;  // 2047 back, else 0 back
            stream[stream.size() - 2] = far ? 0xBF : 0x80;
            stream[stream.size() - 1] = uint8_t((far ? 0xF8 : 0) | next() % 8);
          }
          produced += (stream.back() & 7) + 3;
        }
      } else if (kind < 6) {
        stream.push_back(uint8_t(0xC0 + next() % 0x40));
        produced += 2;
      } else if (kind < 7) {
        const unsigned n = 1 + next() % 8;
        stream.push_back(uint8_t(n));
        for (unsigned j = 0; j < n; ++j) stream.push_back(uint8_t(0x80 + next() % 0x80));
        produced += n;
      } else {
        stream.push_back(next() % 4 == 0 ? 0 : uint8_t(0x09 + next() % 0x77));
        ++produced;
      }
    }
    // The document ends exactly at the stream's end, before it, or after it.
    const int slack = round % 3 == 0 ? 0 : int(next() % 300) - 150;
    const size_t length = size_t(long(produced) + slack);

    SCOPED_TRACE("round " + std::to_string(round));
    bool ok = false;
    CheckAgainstReference(stream, length, &ok);
    if (HasFailure()) return;  // the first stream that differs says enough
    ok ? ++decoded : ++refused;
  }
  EXPECT_GT(decoded, 200);
  EXPECT_GT(refused, 100);
}

}  // namespace
