// Clipboard export of the largest sample lesson on the fake platform (the Qt
// clipboard left out): the export text, the RTF body, and the whole Copy as
// text and as RTF. Then the whole volume through darvo-pack export, one
// process per lesson as a shell loop runs it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "export/clipboard_export.h"
#include "export/export_text.h"
#include "export/rtf_body.h"
#include "fake/fake.h"
#include "platform/memory.h"

namespace {

size_t DocumentSize(const uint8_t* doc) {
  const uint8_t* p = doc;
  while (p[0]) p += 2 + std::strlen(reinterpret_cast<const char*>(p + 2)) + 1;
  return size_t(p - doc);
}

struct Largest {
  uint8_t* Document;
  size_t Bytes;
  int Lesson;
};

const Largest& LargestLesson() {
  static Largest largest = [] {
    FakeReset();
    if (!FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin")) std::abort();
    Largest l{nullptr, 0, 0};
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      if (doc && DocumentSize(doc) > l.Bytes) {
        MemFree(l.Document);
        l = {doc, DocumentSize(doc), lesson};
      } else {
        MemFree(doc);
      }
    }
    return l;
  }();
  return largest;
}

void Prepare(int32_t base) {
  ResetAppState();
  FakeReset();
  App.font.LetterBase = base;
}

void ExportTextOfTheLargestLesson(benchmark::State& state) {
  const Largest& l = LargestLesson();
  Prepare(1488);
  for (auto _ : state) {
    char16_t* text = nullptr;
    const uint32_t size = MeasureDocumentText(l.Document, &text);
    benchmark::DoNotOptimize(DocumentToText(l.Document, text, size, ExportLetters()));
    MemFree(text);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(l.Bytes));
  state.SetLabel("lesson " + std::to_string(l.Lesson) + ", " + std::to_string(l.Bytes) + " bytes");
}
BENCHMARK(ExportTextOfTheLargestLesson);

void RtfBodyOfTheLargestLesson(benchmark::State& state) {
  const Largest& l = LargestLesson();
  Prepare(1488);
  char16_t* text = nullptr;
  const uint32_t size = MeasureDocumentText(l.Document, &text);
  if (DocumentToText(l.Document, text, size, ExportLetters()) != 0) std::abort();
  size_t length = 0;
  for (auto _ : state) {
    char* body = MakeRtfBody(text, &length);
    benchmark::DoNotOptimize(body);
    MemFree(body);
  }
  MemFree(text);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(length));
}
BENCHMARK(RtfBodyOfTheLargestLesson);

// The whole of Copy: export text, RTF (or text) block, onto the fake clipboard.
void CopyTheLargestLesson(benchmark::State& state) {
  const Largest& l = LargestLesson();
  Prepare(int32_t(state.range(0)));
  for (auto _ : state) {
    ExportDocumentToClipboard(l.Document, ClipboardReplace);
    FakeClipboard.Calls.clear();
  }
  state.SetLabel(state.range(0) > 256 ? "RTF" : "text");
}
BENCHMARK(CopyTheLargestLesson)->Arg(97)->Arg(1488);

// Every lesson of the volume through darvo-pack export, as a shell loop.
void WholeVolumeThroughDarvoPack(benchmark::State& state) {
  const std::string kind = state.range(0) ? "rtf" : "text";
  const std::string command = "for n in $(seq 1 346); do '" DARVO_PACK "' export '" DARVO_BINARY_DIR
                              "/content/darvo-content.bin' $n " + kind + " >/dev/null || exit 1; done";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("darvo-pack export failed");
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 346);
  state.SetLabel(kind);
}
BENCHMARK(WholeVolumeThroughDarvoPack)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
