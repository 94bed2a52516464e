// SPDX-License-Identifier: MIT
// The whole volume through the lesson store (all 347 resources decoded, every
// bound checked) and through our compressor. The decoder runs in interleaved
// rounds beside a plain byte-by-byte decoder that checks nothing and, when
// the build found it, libmobi's decoder of the same scheme. Throughput counts
// document bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#ifdef DARVO_HAVE_LIBMOBI
#include <mobi.h>
// Not in mobi.h, but kept by the static library: the decoder alone, without
// a book around it. Returns MOBI_SUCCESS and the length written in *length.
extern "C" MOBI_RET mobi_decompress_lz77(unsigned char* out, const unsigned char* in, size_t* length,
                                         size_t inLength);
#endif

#include "bundle.h"
#include "interleaved.h"
#include "documents/lesson_store.h"
#include "fake/fake.h"
#include "palmdoc_compressor.h"
#include "platform/memory.h"

namespace {

// Documents[i] is the decoded text of Resources[i], at the same index. DocumentBytes sums the
// document lengths, and each benchmark reports it as the bytes handled per pass.
struct Volume {
  std::vector<std::vector<uint8_t>> Documents;
  std::vector<std::vector<uint8_t>> Resources;
  size_t DocumentBytes = 0;
};

const Volume& LoadVolume() {
  // The static lambda builds the volume once, on the first call, and later calls share it. A
  // bundle that fails to load aborts the whole run.
  static Volume volume = [] {
    Volume v;
    FakeReset();
    if (!FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin")) std::abort();
    for (const FakeResourceEntry& e : FakeResources.Entries) {
      v.Resources.push_back(e.Bytes);
      // The document length is a big-endian pair at bytes 8 and 9. For example, 0x12 0x34 gives
      // 0x1234, which is 4660. Only that many bytes are copied, so the decoder's terminator stays
      // out of Documents.
      const size_t length = size_t(e.Bytes[8]) << 8 | e.Bytes[9];
      uint8_t* doc = DecodeLessonResource(e.Bytes.data(), uint32_t(e.Bytes.size()), nullptr);
      v.Documents.emplace_back(doc, doc + length);
      v.DocumentBytes += length;
      MemFree(doc);
    }
    return v;
  }();
  return volume;
}

// Maps i from 0 to 345 onto lessons 1 to 346, and i = 346 onto IndexLesson. The 347 calls in
// DecodeVolume therefore cover every resource once.
int Lesson(int i) {
  return i < 346 ? i + 1 : IndexLesson;
}

void DecodeVolume(benchmark::State& state) {
  const Volume& v = LoadVolume();
  // Resets the fake platform and loads the bundle again, so this benchmark starts from a fresh
  // fake state whatever ran before it.
  FakeReset();
  if (!FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin")) std::abort();
  for (auto _ : state) {
    for (int i = 0; i < 347; ++i) {
      uint8_t* doc = LoadLesson(Lesson(i), nullptr);
      benchmark::DoNotOptimize(doc);
      MemFree(doc);
    }
    // Cleared after each pass so that entries in FakeResources.Lookups do not pile up over the
    // run.
    FakeResources.Lookups.clear();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.DocumentBytes));
}
BENCHMARK(DecodeVolume);

// The decoder alone, from resource bytes already at hand.
void DecodeVolumeResources(benchmark::State& state) {
  const Volume& v = LoadVolume();
  for (auto _ : state) {
    for (const std::vector<uint8_t>& r : v.Resources) {
      uint8_t* doc = DecodeLessonResource(r.data(), uint32_t(r.size()), nullptr);
      benchmark::DoNotOptimize(doc);
      MemFree(doc);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.DocumentBytes));
}

// For comparison: a plain byte-by-byte decoder that checks nothing.
uint8_t* DecodeUnchecked(const uint8_t* r) {
  // Bytes 6 and 7 hold the compressed length and bytes 8 and 9 the document length, both
  // big-endian. The compressed data starts at offset 10.
  const size_t in_length = size_t(r[6]) << 8 | r[7], length = size_t(r[8]) << 8 | r[9];
  const uint8_t* in = r + 10;
  const uint8_t* end = in + in_length;
  uint8_t* out = static_cast<uint8_t*>(MemAlloc(length + 2));
  uint8_t* o = out;
  while (in < end) {
    const unsigned c = *in++;
    // Code 1 to 8 copies that many literal bytes. Codes 0 and 9 to 0x7F stand for themselves.
    // Codes 0xC0 and up give a space plus c ^ 0x80. Codes 0x80 to 0xBF start a two-byte
    // back-reference.
    if (c >= 1 && c <= 8) {
      for (unsigned k = 0; k < c; ++k) *o++ = *in++;
    } else if (c < 0x80) {
      *o++ = uint8_t(c);
    } else if (c >= 0xC0) {
      *o++ = ' ';
      *o++ = uint8_t(c ^ 0x80);
    } else {
      // Example: the bytes 0x80 0x2B give v = 0x802B. The distance is (0x802B >> 3) & 0x7FF = 5,
      // and the count is (0x2B & 7) + 3 = 6. The copy goes forward one byte at a time, so a
      // distance shorter than the count repeats the bytes just written.
      const unsigned v = c << 8 | *in++;
      const uint8_t* from = o - ((v >> 3) & 0x7FF);
      for (unsigned k = 0; k < (v & 7) + 3; ++k) *o++ = *from++;
    }
  }
  out[length] = 0;
  return out;
}

void DecodeVolumeUnchecked(benchmark::State& state) {
  const Volume& v = LoadVolume();
  for (auto _ : state) {
    for (const std::vector<uint8_t>& r : v.Resources) {
      uint8_t* doc = DecodeUnchecked(r.data());
      benchmark::DoNotOptimize(doc);
      MemFree(doc);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.DocumentBytes));
}

#ifdef DARVO_HAVE_LIBMOBI
uint8_t* DecodeLibmobi(const uint8_t* r) {
  const size_t inLength = size_t(r[6]) << 8 | r[7], length = size_t(r[8]) << 8 | r[9];
  uint8_t* out = static_cast<uint8_t*>(MemAlloc(length + 2));
  size_t written = length;
  // written goes in as the buffer capacity and comes back as the output length. A failure code, or
  // a length that differs from the header's, aborts.
  if (mobi_decompress_lz77(out, r + 10, &written, inLength) != MOBI_SUCCESS || written != length) std::abort();
  out[length] = 0;
  return out;
}

void DecodeVolumeLibmobi(benchmark::State& state) {
  const Volume& v = LoadVolume();
  for (auto _ : state) {
    for (const std::vector<uint8_t>& r : v.Resources) {
      uint8_t* doc = DecodeLibmobi(r.data());
      benchmark::DoNotOptimize(doc);
      MemFree(doc);
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.DocumentBytes));
}
#endif

// The decoders must agree on every document before their times mean anything.
void CheckDecoders() {
  const Volume& v = LoadVolume();
  for (size_t i = 0; i < v.Resources.size(); ++i) {
    const uint8_t* r = v.Resources[i].data();
    const std::vector<uint8_t>& d = v.Documents[i];
    uint8_t* plain = DecodeUnchecked(r);
    // Only d.size() bytes are compared, so the terminator each decoder writes is not part of the
    // check.
    if (std::memcmp(plain, d.data(), d.size()) != 0) std::abort();
    MemFree(plain);
#ifdef DARVO_HAVE_LIBMOBI
    uint8_t* mobi = DecodeLibmobi(r);
    if (std::memcmp(mobi, d.data(), d.size()) != 0) std::abort();
    MemFree(mobi);
#endif
  }
}

void CompressVolume(benchmark::State& state) {
  const Volume& v = LoadVolume();
  size_t compressed = 0;
  for (auto _ : state) {
    // Reset on each pass, so after the loop it holds the compressed total of a single pass.
    compressed = 0;
    for (const std::vector<uint8_t>& d : v.Documents) {
      std::vector<uint8_t> resource;
      MakeLessonResource(d, 21, 21, &resource);
      compressed += resource.size();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.DocumentBytes));
  // Putting resource_bytes beside document_bytes shows the compression ratio of the whole volume.
  state.counters["resource_bytes"] = double(compressed);
  state.counters["document_bytes"] = double(v.DocumentBytes);
}
BENCHMARK(CompressVolume)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Runs before any timing and aborts if either comparison decoder differs from the stored
  // documents.
  CheckDecoders();
  const double bytes = double(LoadVolume().DocumentBytes);
  // The first contender is the baseline. The summary gives each other contender's time as a
  // multiple of its time.
  std::vector<interleaved::Contender> contenders = {
      {"Decoder", DecodeVolumeResources, bytes},
      {"PlainDecoder", DecodeVolumeUnchecked, bytes},
  };
#ifdef DARVO_HAVE_LIBMOBI
  contenders.push_back({"libmobi", DecodeVolumeLibmobi, bytes});
#endif
  // RunSpecifiedBenchmarks also runs the BENCHMARK-registered DecodeVolume and CompressVolume,
  // which appear in the console output but not in the best-round summary.
  return interleaved::Run(argc, argv, contenders);
}
