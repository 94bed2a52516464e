// SPDX-License-Identifier: MIT
// The index tree with real Qt metrics and drawing: laying out the whole index
// with 50 bookmarks in front, opening and closing every group, and what opening
// the Choose Section dialog costs the program (load, bookmarks group, layout,
// the current lesson revealed, first paint) on a surface of the dialog's size;
// then the whole dialog opened and closed with its Qt window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTimer>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "documents/record_format.h"
#include "index/bookmarks_group.h"
#include "index/choose_section.h"
#include "index/index_tree.h"
#include "index/index_view.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/memory.h"
#include "platform/qt/image_surface.h"
#include "platform/qt/window_widget.h"
#include "platform/windows.h"

namespace {

// The dialog's client area on a 480 x 640 window, less the scroll bar.
constexpr int ViewWidth = 466;
constexpr int ViewHeight = 600;
constexpr int Bookmarks = 50;

struct Setup {
  QImage image{ViewWidth, ViewHeight, QImage::Format_RGB32};
  Surface* surface = nullptr;
  IndexView* view = nullptr;  // the whole index with the bookmarks in front, laid out
};

intptr_t IgnoreMessages(const Message*) { return 0; }

Setup& Prepare() {
  static Setup* setup = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_index_qt";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    ResetAppState();
    App.font = FontSpec{u"David CLM", 16, 1488};
    for (int i = 0; i < 3; ++i) App.IndexBitmaps[i] = LoadBitmapResource(201 + i);
    // 50 bookmarks spread over the volume, as a heavy reader might keep them.
    App.BookmarkList = static_cast<uint16_t*>(MemAlloc((Bookmarks + 1) * sizeof(uint16_t)));
    for (int i = 0; i < Bookmarks; ++i) App.BookmarkList[i] = static_cast<uint16_t>(7 * i % 173 * 2 + 1);
    App.BookmarkList[Bookmarks] = 0;
    App.BookmarkCount = Bookmarks;
    Setup* s = new Setup;
    s->image.fill(Qt::white);
    s->surface = CreateImageSurface(&s->image, nullptr);
    const Rect rect{0, 0, ViewWidth, ViewHeight};
    s->view = CreateIndexView(s->surface, &rect, &App.font, 100);
    SetIndexDocument(s->view, PrependBookmarks(LoadLesson(IndexLesson, nullptr)), FreeOldIndexDocument);
    RegisterWindowClass(nullptr, u"Owner", IgnoreMessages, 0);
    return s;
  }();
  return *setup;
}

void BM_LayoutIndexWith50Bookmarks_Qt(benchmark::State& state) {
  Setup& s = Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(SetIndexDocument(s.view, s.view->Document, KeepIndexDocument));
  state.counters["lines"] = s.view->LineCount;
}
BENCHMARK(BM_LayoutIndexWith50Bookmarks_Qt);

// Every closed group opened (each toggle repaints the view), then all closed again.
void BM_OpenAndCloseAllGroups_Qt(benchmark::State& state) {
  Setup& s = Prepare();
  SetIndexDocument(s.view, s.view->Document, KeepIndexDocument);
  std::vector<IndexLine*> headers;
  for (IndexLine* l = s.view->Lines; l->LineFlags; ++l) {
    if ((l->Key & KeyGroup) && !(l->LineFlags & LineExpanded)) headers.push_back(l);
  }
  uint16_t opened = 0;
  for (auto _ : state) {
    for (IndexLine* h : headers) ToggleGroup(s.view, h);
    opened = s.view->VisibleCount;
    for (IndexLine* h : headers) ToggleGroup(s.view, h);
  }
  state.counters["groups"] = static_cast<double>(headers.size());
  state.counters["visible_open"] = opened;
}
BENCHMARK(BM_OpenAndCloseAllGroups_Qt);

void BM_PaintIndexPage_Qt(benchmark::State& state) {
  Setup& s = Prepare();
  SetIndexDocument(s.view, s.view->Document, KeepIndexDocument);
  for (auto _ : state) benchmark::DoNotOptimize(PaintIndexView(s.view, 1));
  state.counters["painted"] = s.view->PaintedLines;
}
BENCHMARK(BM_PaintIndexPage_Qt);

// What the dialog's initialisation does, from loading the index to the first
// paint, with a new view (and so new fonts) each time, as each opening has.
void BM_OpenChooseSection_Qt(benchmark::State& state) {
  Setup& s = Prepare();
  const Rect rect{0, 0, ViewWidth, ViewHeight};
  for (auto _ : state) {
    uint8_t* document = PrependBookmarks(LoadLesson(IndexLesson, nullptr));
    IndexView* view = CreateIndexView(s.surface, &rect, &App.font, 100);
    SetIndexDocument(view, document, KeepIndexDocument);
    ExpandToLesson(view, 101);
    PaintIndexView(view, 1);
    DestroyIndexView(view, 1);
  }
}
BENCHMARK(BM_OpenChooseSection_Qt)->Unit(benchmark::kMicrosecond);

// The real dialog: its Qt window made and shown over an owner, then cancelled
// as soon as its modal loop runs.
void BM_ChooseSectionWindowOpenAndCancel_Qt(benchmark::State& state) {
  Prepare();
  Window* owner = CreateTopWindow(nullptr, u"Owner", u"Owner");
  ShowWindow(owner, ShowNormal);
  for (auto _ : state) {
    QTimer::singleShot(0, [] {
      if (ChooseSectionDialog.Dialog) EndDialog(ChooseSectionDialog.Dialog, 2);
    });
    benchmark::DoNotOptimize(ChooseSection(owner, 101, &App.font));
  }
  DestroyWindow(owner);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ChooseSectionWindowOpenAndCancel_Qt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
