// SPDX-License-Identifier: MIT
// The text pane on the Qt surface with the embedded volume: lesson 1 and its
// commentary painted as the main window shows them, every lesson laid out and
// paged through, and the format fixture volume likewise.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bundle.h"
#include "documents/letter_code.h"
#include "documents/lesson_store.h"
#include "page_through.h"
#include "platform/drawing.h"
#include "platform/memory.h"
#include "platform/qt/image_surface.h"
#include "qt_app.h"
#include "core/app_state.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/text_pane.h"

namespace {

const FontSpec Culmus{u"David CLM", 16, 1488};

class QtPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApplication();
    ResetAppState();
    App.font = Culmus;
    image = QImage(240, 268, QImage::Format_RGB32);
    image.fill(Qt::white);
    surface = CreateImageSurface(&image, nullptr);
  }
  void TearDown() override {
    DestroyTextPane(top);
    DestroyTextPane(bottom);
    FreeImageSurface(surface);
    FreeDisplayBuffer(&SharedDisplayBuffer);
    ResetAppState();
  }
  // The main window's two panes (as a 240 by 294 client with the bar at the
  // bottom lays them out) showing lesson and its commentary.
  void ShowLesson(int lesson) {
    const Rect topRect{4, 4, 223, 132};
    const Rect bottomRect{4, 137, 223, 266};
    top = CreateTextPane(surface, &topRect, &App.font, 100);
    bottom = CreateTextPane(surface, &bottomRect, &App.font, 100);
    uint8_t* article = LoadLesson(lesson, nullptr);
    uint8_t* commentary = LoadLesson(lesson + 1, nullptr);
    ASSERT_NE(article, nullptr);
    ASSERT_NE(commentary, nullptr);
    ASSERT_EQ(LayoutDocument(top, article, FreePrevious), 0);
    ASSERT_EQ(LayoutDocument(bottom, commentary, FreePrevious), 0);
    ASSERT_EQ(PaintTextPane(top, EraseFirst), 0);
    // The pale bottom section with its red line, the commentary drawn over it.
    Brush* pale = MakeBrush(0xFFFFEE);
    const Rect section{0, 133, 227, 268};
    FillBox(surface, &section, pale);
    FreeObject(pale);
    Brush* red = MakeBrush(0x0000FF);
    const Rect line{0, 132, 240, 133};
    FillBox(surface, &line, red);
    FreeObject(red);
    const BackgroundMode mode = SetBackgroundMode(surface, BackgroundTransparent);
    ASSERT_EQ(PaintTextPane(bottom, KeepBackground), 0);
    SetBackgroundMode(surface, mode);
  }
  // Pixels of exactly this colour inside the rows y0..y1.
  int CountColour(QRgb colour, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    }
    return n;
  }
  // The rightmost and leftmost column with dark ink in rows y0..y1 (-1 if none).
  std::pair<int, int> InkSpan(int y0, int y1) const {
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = y0; y < y1; ++y) {
        if (qGray(image.pixel(x, y)) < 160) {
          if (left < 0) left = x;
          right = x;
          break;
        }
      }
    }
    return {left, right};
  }

  QImage image;
  Surface* surface = nullptr;
  TextPane* top = nullptr;
  TextPane* bottom = nullptr;
};

TEST_F(QtPaneTest, LessonOneAndItsCommentary) {
  ShowLesson(1);
  // The title line: blue, bold and larger, centred.
  const LineRecord title = top->Lines[0];
  EXPECT_EQ(title.Style, 0xDC);
  EXPECT_EQ(title.Height, 20);
  EXPECT_GT(CountColour(qRgb(0, 0, 255), 4, 4 + 20), 10);
  const auto [titleLeft, titleRight] = InkSpan(4, 24);
  EXPECT_NEAR((titleLeft + titleRight) / 2.0, 4 + 219 / 2.0, 4.0);
  // The body lines (after the title's blank line) are flush right: every
  // line's ink ends at the pane's right edge.
  int checked = 0;
  int y = 4 + 2 * title.Height;
  for (const LineRecord* line = top->Lines + 1; line->Style && y + line->Height <= 132; ++line) {
    const auto [left, right] = InkSpan(y, y + line->Height);
    EXPECT_NEAR(right, 4 + 219 - 1, 2) << "line at " << y;
    EXPECT_GE(left, 4);
    EXPECT_EQ(line->X + line->Width, 4 + 219);
    y += line->Height * ((line->Style & 0x80) ? 2 : 1);
    ++checked;
  }
  EXPECT_GE(checked, 3);
  EXPECT_EQ(CountColour(qRgb(0, 0, 128), 4, 132), 0);  // no navy in the article
  // The commentary: navy smaller text, on the pale section.
  EXPECT_GT(CountColour(qRgb(0, 0, 128), 137, 266), 10);
  EXPECT_GT(CountColour(qRgb(238, 255, 255), 137, 266), 1000);
  const auto [commentLeft, commentRight] = InkSpan(137 + 2 * 20, 266);
  EXPECT_NEAR(commentRight, 4 + 219 - 1, 2);
  EXPECT_GE(commentLeft, 4);

  if (const char* path = std::getenv("DARVO_PANE_SHOT")) image.save(QString::fromUtf8(path));
}

TEST_F(QtPaneTest, HighlightCoversTheLineItsMeasuredOn) {
  ShowLesson(1);
  // The whole first body line, then a word inside the second.
  const LineRecord first = top->Lines[1];
  const LineRecord second = top->Lines[2];
  const int firstY = 4 + 2 * top->Lines[0].Height;
  const int secondY = firstY + first.Height;
  top->HighlightStart = first.TextOffset;
  top->HighlightEnd = first.TextOffset + first.Length;
  ASSERT_EQ(PaintTextPane(top, EraseFirst), 0);
  const QRgb yellow = qRgb(255, 255, 0);
  int left = -1, right = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixel(x, firstY) == yellow) {
      if (left < 0) left = x;
      right = x;
    }
  }
  EXPECT_EQ(left, first.X);
  EXPECT_EQ(right, first.X + first.Width - 1);
  EXPECT_GT(CountColour(qRgb(0, 0, 255), firstY, firstY + first.Height), 10);  // blue text on it
  EXPECT_EQ(CountColour(yellow, secondY, secondY + second.Height), 0);

  // From the middle of the first line into the second in reading order: in a
  // reversed paragraph the second line's run lies before the first's, so the
  // stored range runs from the second line's middle to the first line's. The
  // first line shows it from its middle to its left end, the second from its
  // right end to its middle.
  top->HighlightStart = second.TextOffset + second.Length / 2;
  top->HighlightEnd = first.TextOffset + first.Length / 2;
  ASSERT_EQ(PaintTextPane(top, EraseFirst), 0);
  EXPECT_EQ(image.pixel(first.X, firstY), yellow);
  EXPECT_NE(image.pixel(first.X + first.Width - 1, firstY), yellow);
  EXPECT_EQ(image.pixel(second.X + second.Width - 1, secondY), yellow);
  EXPECT_NE(image.pixel(second.X, secondY), yellow);
}

// Shows lesson 1 in a window for a screenshot under a real display:
// DARVO_PANE_WINDOW=seconds runs it (skipped otherwise).
TEST_F(QtPaneTest, WindowForAScreenshot) {
  const char* seconds = std::getenv("DARVO_PANE_WINDOW");
  if (!seconds) GTEST_SKIP() << "set DARVO_PANE_WINDOW to show the window";
  ShowLesson(std::getenv("DARVO_PANE_LESSON") ? std::atoi(std::getenv("DARVO_PANE_LESSON")) : 1);
  QLabel label;
  label.setWindowTitle(QStringLiteral("Darvo text pane"));
  const QPixmap picture = QPixmap::fromImage(image.scaled(image.size() * 2));
  label.setPixmap(picture);
  label.setFixedSize(picture.size());
  label.move(10, 10);
  label.show();
  QTimer::singleShot(std::atoi(seconds) * 1000, qApp, &QCoreApplication::quit);
  qApp->exec();
}

// Lays out each document in a pane width pixels wide and pages through it to
// the end and back.
void PageThroughAll(Surface* surface, const std::vector<uint8_t*>& docs, int32_t width) {
  for (size_t i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE("document " + std::to_string(i + 1) + ", width " + std::to_string(width));
    const Rect rect{4, 4, 4 + width, 132};
    TextPane* pane = CreateTextPane(surface, &rect, &App.font, 100);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(LayoutDocument(pane, docs[i], KeepDocument), 0);
    PageToTheEndAndBack(pane);
    pane->Document = nullptr;  // the caller keeps the documents
    DestroyTextPane(pane);
  }
}

TEST_F(QtPaneTest, EveryLessonLaysOutAndPaints) {
  std::vector<uint8_t*> docs;
  for (int lesson = 1; lesson <= 346; ++lesson) {
    uint8_t* doc = LoadLesson(lesson, nullptr);
    ASSERT_NE(doc, nullptr) << lesson;
    docs.push_back(doc);
  }
  PageThroughAll(surface, docs, 219);
  App.Flags = FlagReverse;
  PageThroughAll(surface, docs, 600);
  for (uint8_t* doc : docs) MemFree(doc);
}

// The lessons of the format fixture volume the build packs
// (fixture-volume.bin), decoded as the lesson store decodes a resource.
std::vector<uint8_t*> FixtureDocuments() {
  std::ifstream in(DARVO_BINARY_DIR "/content/fixture-volume.bin", std::ios::binary);
  std::vector<BundleEntry> entries;
  std::string error;
  EXPECT_TRUE(ParseBundle({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, &entries, &error))
      << error;
  std::vector<uint8_t*> docs;
  for (const BundleEntry& e : entries) {
    if (e.Type != kRawDataType || e.Id <= 1000 || e.Id > 1346) continue;  // lessons only
    int status = 0;
    uint8_t* doc = DecodeLessonResource(e.Bytes.data(), uint32_t(e.Bytes.size()), &status);
    EXPECT_NE(doc, nullptr) << "lesson " << e.Id - 1000 << ": status " << status;
    if (doc) docs.push_back(doc);
  }
  return docs;
}

TEST_F(QtPaneTest, FormatFixtureVolumeLaysOutAndPaints) {
  const std::vector<uint8_t*> docs = FixtureDocuments();
  ASSERT_FALSE(docs.empty());
  PageThroughAll(surface, docs, 219);
  App.Flags = FlagReverse;
  PageThroughAll(surface, docs, 9);  // hanging columns and indents leave no room
  for (uint8_t* doc : docs) MemFree(doc);
}

}  // namespace
