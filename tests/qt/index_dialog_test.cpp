// SPDX-License-Identifier: MIT
// A dialog's client area as a drawing surface and its own scroll bar on the
// Qt platform, and the Choose Section dialog on it with the real index.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "core/app_state.h"
#include "documents/letter_code.h"
#include "documents/record_format.h"
#include "index/choose_section.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/qt/window_widget.h"
#include "platform/scroll_bar.h"
#include "platform/windows.h"
#include "dialog_probe.h"
#include "qt_app.h"

namespace {

QScrollBar* OwnBar(QDialog* dialog) {
  for (QScrollBar* bar : dialog->findChildren<QScrollBar*>()) {
    if (bar->property("darvoOwnBar").toBool()) return bar;
  }
  return nullptr;
}

std::vector<uint32_t> Kinds() {
  std::vector<uint32_t> kinds;
  for (const Message& m : Heard) kinds.push_back(m.Kind);
  return kinds;
}

bool HeardKind(uint32_t kind) {
  for (const Message& m : Heard) {
    if (m.Kind == kind) return true;
  }
  return false;
}

// Lets Qt deliver what is pending, paints included (which wait for a timer).
void Settle() {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 60) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void Click(QWidget* widget, QPoint at) {
  const QPointF global = widget->mapToGlobal(QPointF(at));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

void Key(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

class QtIndexDialogTest : public DialogOwnerTest {
 protected:
  void SetUp() override {
    ResetAppState();
    DialogOwnerTest::SetUp();
  }
  void TearDown() override {
    for (Bitmap*& bitmap : App.IndexBitmaps) {
      FreeBitmap(bitmap);
      bitmap = nullptr;
    }
    DialogOwnerTest::TearDown();
    FreeDisplayBuffer(&SharedDisplayBuffer);
    ResetAppState();
  }
};

TEST_F(QtIndexDialogTest, TheClientAreaIsASurfaceWithItsOwnScrollBarBeside) {
  Surface* surface = nullptr;
  Handling = [&](const Message* m) -> intptr_t {
    if (m->Kind == MsgInitDialog) {
      surface = GetWindowSurface(m->Target);
      SetWindowScrollBar(m->Target, 0, 5, 2);
    }
    if (m->Kind == MsgCommand && (m->Word & 0xFFFF) == 2) EndDialog(m->Target, 2);
    return 0;
  };
  bool ran = false;
  WhenOpen([&](QDialog* dialog, Window* d) {
    ran = true;
    Settle();
    ASSERT_NE(surface, nullptr);
    QWidget* client = d->Client;
    // Drawn afresh when first shown: the background, then the paint.
    const std::vector<uint32_t> kinds = Kinds();
    auto erase = std::find(kinds.begin(), kinds.end(), MsgEraseBackground);
    ASSERT_NE(erase, kinds.end());
    EXPECT_NE(std::find(erase, kinds.end(), MsgPaint), kinds.end());
    for (const Message& m : Heard) {
      if (m.Kind == MsgEraseBackground) {
        EXPECT_EQ(reinterpret_cast<Surface*>(m.Long), surface);
      }
    }

    // The bar: right of the client area, as wide as the platform's bars, the program's range and position.
    QScrollBar* bar = OwnBar(dialog);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().left(), client->geometry().right() + 1);
    EXPECT_EQ(bar->width(), PlatformMetric(MetricScrollBarWidth));
    EXPECT_EQ(bar->height(), client->height());
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(GetClientRect(d).Right, client->width());

    // What the program draws shows in the client area.
    Heard.clear();
    const Rect box{10, 10, 30, 30};
    Brush* black = StockBrush(StockBlack);
    FillBox(surface, &box, black);
    Settle();
    EXPECT_EQ(client->grab().toImage().pixelColor(20, 20), QColor(Qt::black));
    EXPECT_FALSE(HeardKind(MsgPaint)) << "drawing asks for no paint message";

    // The user's actions become messages for the dialog.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_FALSE(Heard.empty());
    EXPECT_EQ(Heard.back().Kind, MsgVerticalScroll);
    EXPECT_EQ(Heard.back().Word & 0xFFFF, ScrollLineDown);
    EXPECT_EQ(Heard.back().Control, nullptr) << "the dialog's own bar";
    EXPECT_EQ(bar->value(), 2) << "only the program moves the thumb";
    Heard.clear();
    QWheelEvent wheel(QPointF(20, 20), client->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &wheel);
    EXPECT_TRUE(HeardKind(MsgVerticalScroll)) << "the wheel turns the bar";
    Heard.clear();
    Click(client, QPoint(12, 34));
    ASSERT_EQ(Heard.size(), 1u);
    EXPECT_EQ(Heard[0].Kind, MsgStylusDown);
    EXPECT_EQ(Heard[0].Long, 12 | (34 << 16));
    Heard.clear();
    Key(client, Qt::Key_Down);
    Key(client, Qt::Key_PageUp);
    ASSERT_EQ(Heard.size(), 2u);
    EXPECT_EQ(Heard[0].Word, KeyDown);
    EXPECT_EQ(Heard[1].Word, KeyPageUp);

    // A repaint request and a size change draw it afresh.
    Heard.clear();
    RequestRepaint(d, nullptr, RepaintAfterErase);
    client->repaint();  // the offscreen platform brings no paint of its own for an update
    EXPECT_TRUE(HeardKind(MsgEraseBackground));
    EXPECT_TRUE(HeardKind(MsgPaint));
    Heard.clear();
    dialog->resize(dialog->width() + 40, dialog->height() + 30);
    Settle();
    EXPECT_TRUE(HeardKind(MsgSize));
    EXPECT_TRUE(HeardKind(MsgPaint));
    EXPECT_EQ(d->Image.size(), client->size()) << "the retained image follows the client area";

    Key(client, Qt::Key_Escape);  // Cancel
  });
  EXPECT_EQ(RunDialog(118, owner_, Probe, 0), 2);
  EXPECT_TRUE(ran);
}

TEST_F(QtIndexDialogTest, ChooseSectionOpensAGroupKeepsItOnResizeAndReturnsTheLessonClicked) {
  App.font = FontSpec{u"DejaVu Sans", 16, 1488};
  for (int i = 0; i < 3; ++i) App.IndexBitmaps[i] = LoadBitmapResource(201 + i);
  bool ran = false;
  WhenOpen([&](QDialog* dialog, Window* d) {
    ran = true;
    Settle();
    IndexView* view = ChooseSectionDialog.View;
    ASSERT_NE(view, nullptr);
    QWidget* client = d->Client;
    EXPECT_EQ(view->VisibleCount, 11);
    EXPECT_EQ(view->Width, client->width()) << "the view fills the client area up to the bar";
    EXPECT_EQ(dialog->focusWidget(), client) << "the drawn area takes the keys";
    // Blue headers near the right edge.
    const QImage shown = client->grab().toImage();
    int blue = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = shown.width() - 60; x < shown.width(); ++x) blue += shown.pixelColor(x, y) == QColor(0, 0, 255);
    }
    EXPECT_GT(blue, 20);

    // The second header: the fourth visible line.
    int y = view->Top;
    const IndexLine* header = nullptr;
    int seen = 0;
    for (const IndexLine* l = view->Lines; l->LineFlags; ++l) {
      if (!(l->LineFlags & LineVisible)) continue;
      if (++seen == 4) {
        header = l;
        break;
      }
      y += l->Height;
    }
    ASSERT_TRUE(header && (header->Key & KeyGroup));
    Click(client, QPoint(header->X + 2, y + 2));
    EXPECT_EQ(view->VisibleCount, 31);
    EXPECT_EQ(OwnBar(dialog)->maximum(), view->MaxFirstVisible);

    // Lower than the tree, then narrower: the group stays open, the position stays.
    dialog->resize(dialog->width(), 300);
    Settle();
    EXPECT_GT(view->MaxFirstVisible, 0);
    Key(client, Qt::Key_Down);
    dialog->resize(dialog->width() - 100, 300);
    Settle();
    EXPECT_EQ(view->Width, client->width());
    EXPECT_EQ(view->VisibleCount, 31);
    EXPECT_EQ(view->FirstVisible, 1);
    EXPECT_EQ(OwnBar(dialog)->value(), 1);

    // The first leaf of the opened group, now the fourth line shown: lesson 41.
    y = view->Top;
    seen = 0;
    for (const IndexLine* l = FirstShownLine(view); l->LineFlags; ++l) {
      if (!(l->LineFlags & LineVisible)) continue;
      if (l->Key == (KeyLeaf | 41)) {
        Click(client, QPoint(l->X + 2, y + 2));
        return;
      }
      y += l->Height;
    }
    ADD_FAILURE() << "lesson 41 not shown";
  });
  EXPECT_EQ(ChooseSection(owner_, 1, &App.font), 41);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ChooseSectionDialog.View, nullptr);
}

}  // namespace
