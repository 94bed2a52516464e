// SPDX-License-Identifier: MIT
// Search Again through the whole sample volume for a pattern found nowhere:
// every lesson is loaded and decoded fresh and searched, as the command does.
// Decoding the 346 lessons alone is measured beside it, in interleaved rounds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "fake/fake.h"
#include "interleaved.h"
#include "platform/memory.h"
#include "search/matcher.h"
#include "search/search_again.h"

namespace {

void NoHit(Window*, SearchHit*) {
  std::abort();  // the patterns below occur nowhere
}

// The fake platform with the sample volume; the program as at start on lesson
// 5 with its commentary shown (no panes: only the lessons are searched).
void Prepare() {
  static bool ready = [] {
    FakeReset();
    ResetAppState();
    if (!FakeLoadBundle(DARVO_BINARY_DIR "/content/darvo-content.bin")) std::abort();
    return true;
  }();
  (void)ready;
  ResetAppState();
  App.Lesson = 5;
  App.BottomSection = 12;
}

void SetPattern(const char* pattern) {
  std::memset(App.SearchString, 0, sizeof App.SearchString);
  std::strcpy(reinterpret_cast<char*>(App.SearchString), pattern);
  // Make sure: the pattern is in no lesson.
  for (int lesson = 1; lesson <= 346; ++lesson) {
    uint8_t* document = LoadLesson(lesson, nullptr);
    uint16_t length = 0;
    if (document && SearchDocument(document, 0, App.SearchString, &length)) std::abort();
    MemFree(document);
  }
}

void DecodeAllLessons(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* document = LoadLesson(lesson, nullptr);
      benchmark::DoNotOptimize(document);
      MemFree(document);
    }
    FakeResources.Lookups.clear();
  }
}

// The pattern's last byte occurs nowhere: each byte costs one comparison.
void SearchAgainNotFoundRareAnchor(benchmark::State& state) {
  Prepare();
  SetPattern("a*12");
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchAgain(nullptr, NoHit));
    FakeResources.Lookups.clear();
    FakeMessageBox.Calls.clear();
  }
}

// A word that is not in the volume, ending on the commonest letter: many
// candidates to look at.
void SearchAgainNotFoundWord(benchmark::State& state) {
  Prepare();
  SetPattern("{dcbf");
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchAgain(nullptr, NoHit));
    FakeResources.Lookups.clear();
    FakeMessageBox.Calls.clear();
  }
}

// Wildcards and a common last letter: most candidates get past the '?'.
void SearchAgainNotFoundWildcards(benchmark::State& state) {
  Prepare();
  SetPattern("{{ {a?a");
  for (auto _ : state) {
    benchmark::DoNotOptimize(SearchAgain(nullptr, NoHit));
    FakeResources.Lookups.clear();
    FakeMessageBox.Calls.clear();
  }
}

}  // namespace

int main(int argc, char** argv) {
  return interleaved::Run(argc, argv,
                          {{"DecodeAllLessons", DecodeAllLessons},
                           {"SearchRareAnchor", SearchAgainNotFoundRareAnchor},
                           {"SearchWord", SearchAgainNotFoundWord},
                           {"SearchWildcards", SearchAgainNotFoundWildcards}});
}
