// SPDX-License-Identifier: MIT
// The whole volume laid out at 480 pixels with real Qt metrics (David CLM,
// 16 pixel cells), in interleaved rounds beside what a Qt program would use
// for the same text: QTextDocument, and QTextLayout line by line per
// paragraph, both wrapping right-to-left paragraphs at the same width.
//
//   bench_layout_qt [--rounds=N]
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/app_state.h"
#include "documents/lesson_store.h"
#include "documents/letter_code.h"
#include "interleaved.h"
#include "platform/memory.h"
#include "platform/qt/image_surface.h"
#include "textpane/layout.h"
#include "textpane/text_pane.h"

namespace {

constexpr int PaneWidth = 480;

struct Volume {
  QImage Image{PaneWidth + 8, 200, QImage::Format_RGB32};
  Surface* Drawing = nullptr;
  std::vector<TextPane*> Panes;        // one per lesson, holding its document
  std::vector<QStringList> Paragraphs;  // per lesson, in reading order
  QFont Font;
  size_t Bytes = 0;
};

Volume& Prepare() {
  static Volume* volume = [] {
    Volume* v = new Volume;
    ResetAppState();
    App.font = FontSpec{u"David CLM", 16, 1488};
    v->Drawing = CreateImageSurface(&v->Image, nullptr);
    const Rect rect{4, 4, 4 + PaneWidth, 4 + 128};
    for (int lesson = 1; lesson <= 346; ++lesson) {
      uint8_t* doc = LoadLesson(lesson, nullptr);
      if (!doc) std::abort();
      QStringList paragraphs;
      const uint8_t* p = doc;
      for (; p[0]; p += 2 + std::strlen(reinterpret_cast<const char*>(p + 2)) + 1) {
        const size_t n = std::strlen(reinterpret_cast<const char*>(p + 2));
        char16_t* units = MakeDisplayText(p + 2, n, {App.font.LetterBase, false}, nullptr);
        QString paragraph = QString::fromUtf16(units, qsizetype(n));
        MemFree(units);
        if (p[0] & 0x10) std::reverse(paragraph.begin(), paragraph.end());
        paragraphs.append(paragraph);
      }
      v->Bytes += size_t(p - doc);
      v->Paragraphs.push_back(paragraphs);
      TextPane* pane = CreateTextPane(v->Drawing, &rect, &App.font, 100);
      if (LayoutDocument(pane, doc, FreePrevious) != 0) std::abort();
      v->Panes.push_back(pane);
    }
    // The pixel size whose cell our 16-pixel font uses.
    v->Font = QFont(QStringLiteral("David CLM"));
    for (int size = 16; size > 4; --size) {
      v->Font.setPixelSize(size);
      if (QFontMetricsF(v->Font).ascent() + QFontMetricsF(v->Font).descent() <= 16.001) break;
    }
    v->Font.setKerning(false);
    return v;
  }();
  return *volume;
}

void LayoutVolume(benchmark::State& state) {
  Volume& v = Prepare();
  int lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (TextPane* pane : v.Panes) {
      benchmark::DoNotOptimize(LayoutDocument(pane, pane->Document, KeepDocument));
      lines += pane->LineCount;
    }
  }
  state.counters["lines"] = lines;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.Bytes));
}

QTextOption RightToLeftWrapped() {
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setAlignment(Qt::AlignRight);
  option.setWrapMode(QTextOption::WordWrap);
  return option;
}

// One QTextDocument per lesson, its paragraphs one block each.
void LayoutVolumeQTextDocument(benchmark::State& state) {
  Volume& v = Prepare();
  static std::vector<std::unique_ptr<QTextDocument>> documents = [&v] {
    std::vector<std::unique_ptr<QTextDocument>> made;
    for (const QStringList& paragraphs : v.Paragraphs) {
      auto doc = std::make_unique<QTextDocument>();
      doc->setDefaultFont(v.Font);
      doc->setDefaultTextOption(RightToLeftWrapped());
      doc->setDocumentMargin(0);
      doc->setPlainText(paragraphs.join(QLatin1Char('\n')));
      made.push_back(std::move(doc));
    }
    return made;
  }();
  int width = PaneWidth;
  double lines = 0;
  for (auto _ : state) {
    // A width change makes a document lay out again, as a resize of our pane does.
    width = width == PaneWidth ? PaneWidth + 1 : PaneWidth;
    lines = 0;
    for (auto& doc : documents) {
      doc->setTextWidth(width);
      lines += doc->documentLayout()->documentSize().height();
    }
  }
  state.counters["lines"] = lines / QFontMetricsF(v.Font).lineSpacing();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.Bytes));
}

// QTextLayout per paragraph, lines made until the text runs out.
void LayoutVolumeQTextLayout(benchmark::State& state) {
  Volume& v = Prepare();
  const QTextOption option = RightToLeftWrapped();
  int lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (const QStringList& paragraphs : v.Paragraphs) {
      for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, v.Font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
          line.setLineWidth(PaneWidth);
          ++lines;
        }
        layout.endLayout();
      }
    }
  }
  state.counters["lines"] = lines;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(v.Bytes));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char name[] = "bench_layout_qt";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  const double bytes = double(Prepare().Bytes);
  return interleaved::Run(argc, argv,
                          {{"Layout", LayoutVolume, bytes},
                           {"QTextDocument", LayoutVolumeQTextDocument, bytes},
                           {"QTextLayout", LayoutVolumeQTextLayout, bytes}});
}
