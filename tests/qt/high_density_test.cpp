// SPDX-License-Identifier: MIT
// High-density screens: the main window at a device pixel ratio of 2. Run by
// the ctest qt_high_density with QT_SCALE_FACTOR=2; skipped at a ratio of 1.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QToolButton>

#include "documents/lesson_store.h"
#include "main_window_probe.h"
#include "platform/drawing.h"
#include "platform/qt/image_surface.h"
#include "textpane/layout.h"
#include "textpane/paint.h"
#include "textpane/text_pane.h"

namespace {

// Aligned 2 x 2 blocks of device pixels in an area (device pixels) with ink
// (any pixel not white): how many, and how many of those are one grey shade
// throughout, which is what a 1x image blown up makes of every soft edge pixel.
struct BlockCount {
  int Ink = 0;
  int UniformGrey = 0;
};

BlockCount CountBlocks(const QImage& image, const QRect& area) {
  BlockCount count;
  for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
    for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
      const QRgb p[4] = {image.pixel(x, y), image.pixel(x + 1, y), image.pixel(x, y + 1), image.pixel(x + 1, y + 1)};
      bool ink = false;
      for (QRgb c : p) ink = ink || (c & 0xFFFFFF) != 0xFFFFFF;
      if (!ink) continue;
      ++count.Ink;
      const int grey = qGray(p[0]);
      if (p[1] == p[0] && p[2] == p[0] && p[3] == p[0] && grey > 40 && grey < 215) ++count.UniformGrey;
    }
  }
  return count;
}

class HighDensityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApplication();
    if (qApp->devicePixelRatio() < 2) GTEST_SKIP() << "run with QT_SCALE_FACTOR=2 (ctest qt_high_density)";
    probe.Open(3);
  }
  void TearDown() override { probe.Close(); }
  MainWindowProbe probe;
};

TEST_F(HighDensityTest, TheFirstWindowFitsTheScreensWorkArea) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize client = probe.Widget()->size();
  EXPECT_LE(client.width(), std::min(480, area.width()));
  EXPECT_LE(client.height(), std::min(640, area.height()));
  EXPECT_GT(client.height(), area.height() / 2) << "yet as large as the screen allows";
  const Rect work = GetWorkArea(nullptr);
  EXPECT_EQ(work.Right - work.Left, area.width());
  EXPECT_EQ(work.Bottom - work.Top, area.height());
}

TEST_F(HighDensityTest, TextIsDrawnAtTheScreensResolutionWithTheSameLineBreaks) {
  const QImage& retained = probe.window->Image;
  EXPECT_EQ(retained.devicePixelRatio(), 2.0);
  EXPECT_EQ(retained.size(), probe.Widget()->size() * 2);
  const TextPane* top = App.TopPane;
  const QRect pane(top->Left * 2, top->Top * 2, top->Width * 2, top->Height * 2);

  // What reaches the screen: glyph edges in device pixels, not blown-up ones.
  const QImage shown = probe.Widget()->grab().toImage();
  ASSERT_EQ(shown.size(), retained.size());
  const BlockCount sharp = CountBlocks(shown, pane);
  ASSERT_GT(sharp.Ink, 500);
  EXPECT_LT(sharp.UniformGrey * 20, sharp.Ink) << sharp.UniformGrey << " of " << sharp.Ink;

  // The same lesson on an image of ratio 1: the same lines, and blown up it
  // fails the check above (so the check tells the two apart).
  QImage plain(probe.Widget()->size(), QImage::Format_RGB32);
  plain.fill(Qt::white);
  Surface* surface = CreateImageSurface(&plain, nullptr);
  const Rect rect{top->Left, top->Top, top->Left + top->Width, top->Top + top->Height};
  TextPane* reference = CreateTextPane(surface, &rect, &App.font, 100);
  ASSERT_EQ(LayoutDocument(reference, LoadLesson(3, nullptr), FreePrevious), 0);
  ASSERT_EQ(PaintTextPane(reference, EraseFirst), 0);
  ASSERT_EQ(reference->LineCount, top->LineCount);
  for (int i = 0; i < top->LineCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reference->Lines[i].TextOffset, top->Lines[i].TextOffset);
    EXPECT_EQ(reference->Lines[i].Length, top->Lines[i].Length);
    EXPECT_EQ(reference->Lines[i].X, top->Lines[i].X);
    EXPECT_EQ(reference->Lines[i].Width, top->Lines[i].Width);
    EXPECT_EQ(reference->Lines[i].Height, top->Lines[i].Height);
  }
  EXPECT_EQ(reference->PaintedLines, top->PaintedLines);
  const BlockCount blown = CountBlocks(plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                       pane);
  EXPECT_GT(blown.UniformGrey * 5, blown.Ink) << blown.UniformGrey << " of " << blown.Ink;
  DestroyTextPane(reference);
  FreeImageSurface(surface);
}

TEST_F(HighDensityTest, BitmapsAreScaledWithoutSmoothing) {
  // An index icon drawn on the window: each of its pixels a sharp 2 x 2 block.
  Bitmap* plus = LoadBitmapResource(201);
  ASSERT_NE(plus, nullptr);
  Surface* surface = GetWindowSurface(probe.window);
  CopyBitmap(surface, plus, 20, 60);
  ReleaseWindowSurface(probe.window, surface);
  const TextSize size = BitmapSize(plus);
  FreeBitmap(plus);
  const QImage& image = probe.window->Image;
  int black = 0;
  for (int y = 0; y < size.Height; ++y) {
    for (int x = 0; x < size.Width; ++x) {
      const QRgb c = image.pixel(40 + 2 * x, 120 + 2 * y);
      EXPECT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
      EXPECT_EQ(image.pixel(41 + 2 * x, 120 + 2 * y), c);
      EXPECT_EQ(image.pixel(40 + 2 * x, 121 + 2 * y), c);
      EXPECT_EQ(image.pixel(41 + 2 * x, 121 + 2 * y), c);
      black += c == qRgb(0, 0, 0);
    }
  }
  EXPECT_GT(black, 4);

  // The toolbar's images likewise.
  QToolButton* search = nullptr;
  for (QToolButton* button : probe.Widget()->findChildren<QToolButton*>()) {
    if (button->toolTip() == QStringLiteral("Search")) search = button;
  }
  ASSERT_NE(search, nullptr);
  const QImage icon = search->icon().pixmap(QSize(16, 16), 2.0).toImage();
  ASSERT_EQ(icon.size(), QSize(32, 32));
  int colours = 0;
  for (int y = 0; y < 32; y += 2) {
    for (int x = 0; x < 32; x += 2) {
      const QRgb c = icon.pixel(x, y);
      EXPECT_EQ(icon.pixel(x + 1, y), c);
      EXPECT_EQ(icon.pixel(x, y + 1), c);
      EXPECT_EQ(icon.pixel(x + 1, y + 1), c);
      colours += qAlpha(c) != 0;
    }
  }
  EXPECT_GT(colours, 10);
}

}  // namespace
