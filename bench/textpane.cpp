// SPDX-License-Identifier: MIT
// Layout and paint of the largest sample lesson on the fake surface (fixed
// metrics): the cost of the engine's own work without any platform behind it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "documents/lesson_store.h"
#include "documents/letter_code.h"
#include "fake/fake.h"
#include "platform/memory.h"
#include "core/app_state.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/text_pane.h"

namespace {

// Walks records of two header bytes and a zero-terminated text until one whose first byte is zero;
// the count leaves out that end record. For example, a record holding "ab" takes 2 + 2 + 1 = 5
// bytes.
size_t DocumentSize(const uint8_t* doc) {
  const uint8_t* p = doc;
  while (p[0]) p += 2 + std::strlen(reinterpret_cast<const char*>(p + 2)) + 1;
  return size_t(p - doc);
}

// The pane of the main window's top section, holding the largest lesson.
struct Setup {
  Surface* surface;
  TextPane* pane;
  size_t bytes;
};

// Built once, on the first call, and shared by both benchmarks. Of lessons 1 to 346 it keeps the
// one with the most bytes and frees the rest, then lays it out once so that the paint benchmark
// has lines to draw.
Setup& Prepare() {
  static Setup setup = [] {
    FakeReset();
    ResetAppState();
    App.font = FontSpec{u"David CLM", 16, 1488};
    if (!FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin")) std::abort();
    uint8_t* largest = nullptr;
    size_t bytes = 0;
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      if (doc && DocumentSize(doc) > bytes) {
        MemFree(largest);
        largest = doc;
        bytes = DocumentSize(doc);
      } else {
        MemFree(doc);
      }
    }
    Setup s{FakeCreateSurface(), nullptr, bytes};
    const Rect rect{4, 4, 223, 132};
    s.pane = CreateTextPane(s.surface, &rect, &App.font, 100);
    LayoutDocument(s.pane, largest, FreePrevious);
    return s;
  }();
  return setup;
}

void BM_LayoutLargestLesson_Fake(benchmark::State& state) {
  Setup& s = Prepare();
  // KeepDocument lays out the pane's own document again on each pass, so only the layout work is
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(LayoutDocument(s.pane, s.pane->Document, KeepDocument));
  state.counters["lines"] = s.pane->LineCount;
  // The throughput is counted against the document's byte size without its end record.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes));
}
BENCHMARK(BM_LayoutLargestLesson_Fake);

void BM_PaintFirstPage_Fake(benchmark::State& state) {
  Setup& s = Prepare();
  s.pane->FirstVisible = 0;
  for (auto _ : state) {
    // The fake records each drawing call, so the record is cleared on each pass to keep it from
    // growing over the run.
    FakeDrawing.Calls.clear();
    benchmark::DoNotOptimize(PaintTextPane(s.pane, EraseFirst));
  }
  state.counters["painted"] = s.pane->PaintedLines;
}
BENCHMARK(BM_PaintFirstPage_Fake);

}  // namespace

BENCHMARK_MAIN();
