// SPDX-License-Identifier: MIT
// What the decoder tests share: a small pseudo-random source, and the check of
// one stream against the plain byte-at-a-time decoder.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "documents/decoder.h"
#include "documents/lesson_store.h"
#include "documents/reference_decoder.h"
#include "fake/fake_message_box.h"
#include "platform/memory.h"

// Marsaglia's xorshift: the same streams on every run.
struct XorShift {
  uint32_t x;
  uint32_t operator()() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

// Decodes stream into a document of length bytes and checks it against the
// plain decoder: the same bytes and the terminator, or a refusal reported once
// as a buffer error. *decoded says which it was.
inline void CheckAgainstReference(const std::vector<uint8_t>& stream, size_t length, bool* decoded) {
  std::vector<uint8_t> expected;
  *decoded = ReferenceDecode(stream.data(), stream.size(), length, &expected);
  StreamDescriptor d = {stream.data(), uint32_t(stream.size()), 0, uint32_t(length)};
  int status = 0;
  FakeMessageBox.Calls.clear();
  uint8_t* doc = DecodeStream(&d, &status);
  if (*decoded) {
    EXPECT_NE(doc, nullptr);
    if (doc) {
      EXPECT_EQ(std::vector<uint8_t>(doc, doc + length), expected);
      EXPECT_EQ(doc[length], 0);
    }
  } else {
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(status, StatusBufferError);
    EXPECT_EQ(FakeMessageBox.Calls.size(), 1u);
  }
  MemFree(doc);
}
