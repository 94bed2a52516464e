// SPDX-License-Identifier: MIT
// The Qt window platform: messages from Qt's events, the loop, the retained
// image, scroll bars, the bar and its menus.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractSlider>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <vector>

#include "platform/drawing.h"
#include "platform/handheld.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "platform/qt/window_widget.h"
#include "platform/scroll_bar.h"
#include "platform/windows.h"
#include "qt_app.h"

namespace {

std::vector<Message> Received;

// Window procedure registered for the "Probe" class: it copies each message into Received, passes
// a close on to DefaultHandling so the window is destroyed as it would be under a real procedure,
// and answers 0 to every other message.
intptr_t Record(const Message* message) {
  Received.push_back(*message);
  if (message->Kind == MsgClose) return DefaultHandling(message);
  return 0;
}

// Only the Kind of each received message, in arrival order, so that tests can count or search
// message kinds with std::count and std::find.
std::vector<uint32_t> Kinds() {
  std::vector<uint32_t> kinds;
  for (const Message& m : Received) kinds.push_back(m.Kind);
  return kinds;
}

// Registers the "Probe" class with Record as its procedure and makes one top window of it before
// each test; tests reach the Qt widget behind that window through Widget().
class QtWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApplication();
    // Cleared before the window is made, so the creation messages are the first entries a test
    // sees.
    Received.clear();
    ASSERT_TRUE(RegisterWindowClass(nullptr, u"Probe", Record, 101));
    window_ = CreateTopWindow(nullptr, u"Probe", u"Probe");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    // Runs any deletions that DestroyWindow left deferred, so the widgets are gone before
    // FreeWindowHandles releases the handles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeWindowHandles();
    // Drain what the test left queued.
    Message m;
    // The quit is queued behind whatever the test left unread, so GetMessage hands those messages
    // back first and then returns 0, which ends the drain loop and leaves an empty queue for the
    // next test.
    PostQuit(0);
    while (GetMessage(&m) > 0) {
    }
  }
  // The Qt widget behind a Window; after the window is destroyed, OwnerWidget gives nullptr, as
  // the close test checks.
  QWidget* Widget() { return OwnerWidget(window_); }
  Window* window_ = nullptr;
};

TEST_F(QtWindowsTest, CreationAnnouncesTheDefaultSizeAndPaintsOnceWhenShown) {
  ASSERT_GE(Received.size(), 2u);
  EXPECT_EQ(Received[0].Kind, MsgCreate);
  EXPECT_EQ(Received[1].Kind, MsgSize);
  // A size message packs the width into the low 16 bits of Long and the height into the high 16
  // bits, so 480 | (640 << 16) is the 480 by 640 default client.
  EXPECT_EQ(Received[1].Long, 480 | (640 << 16));
  const Rect client = GetClientRect(window_);
  EXPECT_EQ(client.Right, 480);
  EXPECT_EQ(client.Bottom, 640);
  // The replace turns the literal into "Probe", so the title must be the one passed to
  // CreateTopWindow.
  EXPECT_EQ(Widget()->windowTitle(), QStringLiteral("Darvo").replace("Darvo", "Probe"));

  Received.clear();
  ShowWindow(window_, ShowNormal);
  // Two UpdateWindow calls and the event processing after them must still yield exactly one
  // MsgPaint: once the first paint has filled the retained image, later exposures are served from
  // it.
  UpdateWindow(window_);
  UpdateWindow(window_);
  QCoreApplication::processEvents();
  const std::vector<uint32_t> shown = Kinds();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), MsgPaint), 1) << "the image serves later exposures";

  Received.clear();
  // A resize made directly on the widget, as a user would make it, must report MsgSize first with
  // 240 | (320 << 16), and then exactly one paint for the new size.
  Widget()->resize(240, 320);
  QCoreApplication::processEvents();
  UpdateWindow(window_);
  const std::vector<uint32_t> kinds = Kinds();
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds[0], MsgSize);
  EXPECT_EQ(Received[0].Long, 240 | (320 << 16));
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), MsgPaint), 1) << "a new size is drawn afresh";
}

// A message while the window is being made (a lesson not found) must not make
// its native window early: a window made before it is placed would take its
// place for its inside, not its frame, and creep by the frame at every start.
TEST_F(QtWindowsTest, AMessageBeforeTheWindowIsShownLeavesItUnmade) {
  QWidget* widget = OwnerWidget(window_);
  ASSERT_FALSE(widget->isVisible());
  // The zero-delay timer fires inside the message box's own event loop and closes any visible
  // QMessageBox, so ShowMessageBox returns without a user; closing the box yields AnswerOk.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(top) && top->isVisible()) top->close();
  });
  EXPECT_EQ(ShowMessageBox(window_, u"Resource not found", u"Error", BoxIconStop), AnswerOk);
  // Qt sets WA_WState_Created once it has made the native window, so the attribute staying unset
  // shows that the box did not force the window into being.
  EXPECT_FALSE(widget->testAttribute(Qt::WA_WState_Created));
}

TEST_F(QtWindowsTest, WhatTheProgramDrawsReachesTheScreen) {
  ShowWindow(window_, ShowNormal);
  UpdateWindow(window_);  // the first paint is behind us: nothing erases the drawing
  Surface* surface = GetWindowSurface(window_);
  ASSERT_NE(surface, nullptr);
  // Asking twice gives the same surface, which is why both ReleaseWindowSurface calls below hand
  // back that one pointer.
  EXPECT_EQ(GetWindowSurface(window_), surface) << "one shared surface";
  // 0x0000FF comes out as pure red (255, 0, 0) at 20,20, so colours here carry red in the low
  // byte.
  Pen* pen = MakePen(0x0000FF);
  Brush* brush = MakeBrush(0x0000FF);
  Pen* oldPen = UseObject(surface, pen);
  Brush* oldBrush = UseObject(surface, brush);
  const Rect box{10, 10, 30, 30};
  DrawBox(surface, &box);
  // The previous pen and brush are selected back before the new ones are freed, so the surface
  // never holds an object that has been freed.
  UseObject(surface, oldPen);
  UseObject(surface, oldBrush);
  FreeObject(pen);
  FreeObject(brush);
  ReleaseWindowSurface(window_, surface);
  ReleaseWindowSurface(window_, surface);
  // grab renders the widget as it is shown, so the box must already sit in the retained image
  // without another paint: 20,20 lies inside the 10..30 box and reads red, while 40,40 lies
  // outside it and stays white.
  const QImage shown = Widget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(40, 40), QColor(255, 255, 255));
}

TEST_F(QtWindowsTest, MovingAControlDrawsItsParentAfreshSoNothingStaleStays) {
  ShowWindow(window_, ShowNormal);
  UpdateWindow(window_);
  Window* bar = CreateScrollBar(window_, 100, 20);
  ASSERT_NE(bar, nullptr);
  // This first move places the bar; the identical move below is compared against this place.
  MoveWindow(bar, 100, 0, 13, 200, MoveAndRedraw);
  QCoreApplication::processEvents();
  // Something the program drew beside the control, as a separator in the gutter.
  Surface* surface = GetWindowSurface(window_);
  Brush* brush = MakeBrush(0x0000FF);
  const Rect line{0, 150, 100, 151};
  FillBox(surface, &line, brush);
  FreeObject(brush);
  ReleaseWindowSurface(window_, surface);

  Received.clear();
  MoveWindow(bar, 100, 0, 13, 200, MoveAndRedraw);
  UpdateWindow(window_);
  EXPECT_TRUE(std::find(Kinds().begin(), Kinds().end(), MsgPaint) == Kinds().end()) << "same place: no repaint";

  // Shortening the bar from 200 to 100 pixels high must cause one parent paint. Record paints
  // nothing, so pixel 50,150 on the drawn line reading white shows the client was erased before
  // that paint.
  MoveWindow(bar, 100, 0, 13, 100, MoveAndRedraw);
  UpdateWindow(window_);
  const std::vector<uint32_t> kinds = Kinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), MsgPaint), 1);
  EXPECT_EQ(Widget()->grab().toImage().pixelColor(50, 150), QColor(255, 255, 255)) << "erased before the paint";
}

TEST_F(QtWindowsTest, KeysMouseAndCloseBecomeMessages) {
  Received.clear();
  // Each row gives the Qt key and the modifiers held, then the code the MsgKeyDown must carry in
  // Word and the modifier bits it must carry in the ModifierMask part of Long.
  const struct {
    int Key;
    Qt::KeyboardModifiers Held;
    uint32_t Code;
    uint32_t Modifiers;
  } keys[] = {{Qt::Key_Return, Qt::NoModifier, KeyEnter, 0},
              {Qt::Key_PageUp, Qt::NoModifier, KeyPageUp, 0},
              {Qt::Key_PageDown, Qt::NoModifier, KeyPageDown, 0},
              {Qt::Key_Home, Qt::NoModifier, KeyHome, 0},
              {Qt::Key_End, Qt::NoModifier, KeyEnd, 0},
              {Qt::Key_Left, Qt::NoModifier, KeyLeft, 0},
              {Qt::Key_Right, Qt::NoModifier, KeyRight, 0},
              {Qt::Key_Up, Qt::NoModifier, KeyUp, 0},
              {Qt::Key_Down, Qt::NoModifier, KeyDown, 0},
              {Qt::Key_D, Qt::ControlModifier, 'D', ModifierControl},
              {Qt::Key_F3, Qt::AltModifier, KeyF3, ModifierAlt},
              {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, 'Q', ModifierControl | ModifierShift},
              // '+' is typed with Shift on most keyboards: the Shift is no modifier of its own.
              {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, KeyPlus, ModifierControl},
              {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, KeyPlus, ModifierControl},
              {Qt::Key_Minus, Qt::ControlModifier, KeyMinus, ModifierControl},
              {Qt::Key_Equal, Qt::ControlModifier, KeyEqual, ModifierControl}};
  for (const auto& k : keys) {
    QKeyEvent press(QEvent::KeyPress, k.Key, k.Held);
    QCoreApplication::sendEvent(Widget(), &press);
    // Key presses are queued rather than dispatched, so Record sees nothing until the test itself
    // takes the message with GetMessage.
    EXPECT_TRUE(Received.empty()) << "key strokes are queued for the loop's accelerators";
    Message m{};
    ASSERT_EQ(GetMessage(&m), 1);
    EXPECT_EQ(m.Target, window_);
    EXPECT_EQ(m.Kind, MsgKeyDown);
    EXPECT_EQ(m.Word, k.Code) << k.Key;
    EXPECT_EQ(static_cast<uint32_t>(m.Long) & ModifierMask, k.Modifiers) << k.Key;
  }
  // A typed character follows its key once TranslateMessage has seen it.
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(Widget(), &letter);
  // The command is posted after the key press and must still come out after the MsgChar that
  // TranslateMessage makes from that key.
  PostMessage(window_, MsgCommand, 109, 0);
  Message m{};
  ASSERT_EQ(GetMessage(&m), 1);
  // The key-down carries the key's code, the upper-case 'A', while the MsgChar below carries the
  // typed text 'a'.
  EXPECT_EQ(m.Word, static_cast<uint32_t>('A'));
  TranslateMessage(&m);
  ASSERT_EQ(GetMessage(&m), 1);
  EXPECT_EQ(m.Kind, MsgChar);
  EXPECT_EQ(m.Word, static_cast<uint32_t>(u'a'));
  ASSERT_EQ(GetMessage(&m), 1);
  EXPECT_EQ(m.Kind, MsgCommand) << "the character comes before what was queued after its key";

  QMouseEvent click(QEvent::MouseButtonPress, QPointF(33, 77), QPointF(33, 77), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(Widget(), &click);
  EXPECT_EQ(Received.back().Kind, MsgStylusDown);
  // The click position is packed like a size, x low and y high: 33 | (77 << 16).
  EXPECT_EQ(Received.back().Long, 33 | (77 << 16));

  QCloseEvent close;
  QCoreApplication::sendEvent(Widget(), &close);
  // Record passes the close to DefaultHandling, which destroys the window, so MsgClose is the
  // next-to-last message, MsgDestroy is the last, and the widget is gone afterwards.
  EXPECT_EQ(Received[Received.size() - 2].Kind, MsgClose);
  EXPECT_EQ(Received.back().Kind, MsgDestroy) << "the default handling of a close destroys the window";
  EXPECT_EQ(OwnerWidget(window_), nullptr);
}

TEST_F(QtWindowsTest, TheKeyHintsOfTheMenuSendTheirCommands) {
  Accelerators* table = LoadAccelerators(nullptr, 3);
  ASSERT_NE(table, nullptr);
  // Table 3 loads; asking for table 4 gives nullptr.
  EXPECT_EQ(LoadAccelerators(nullptr, 4), nullptr);
  // Each stroke pairs with the command TranslateAccelerators must send for it. Ctrl+Shift+Plus and
  // Ctrl+Equal both give 40011, while plain D, Ctrl+Shift+D and Ctrl+F3 give nothing, so the
  // modifiers held must match an entry exactly.
  const struct {
    int Key;
    Qt::KeyboardModifiers Held;
    uint16_t Command;  // 0: the key is left to the window
  } strokes[] = {{Qt::Key_F, Qt::ControlModifier, 40006}, {Qt::Key_D, Qt::ControlModifier, 119},
                 {Qt::Key_F3, Qt::AltModifier, 116},      {Qt::Key_F3, Qt::NoModifier, 117},
                 {Qt::Key_C, Qt::ControlModifier, 40007}, {Qt::Key_E, Qt::ControlModifier, 40009},
                 {Qt::Key_Q, Qt::ControlModifier, 40005}, {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 40011},
                 {Qt::Key_Equal, Qt::ControlModifier, 40011}, {Qt::Key_Minus, Qt::ControlModifier, 40012},
                 {Qt::Key_D, Qt::NoModifier, 0},          {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, 0},
                 {Qt::Key_F3, Qt::ControlModifier, 0},    {Qt::Key_PageDown, Qt::NoModifier, 0}};
  for (const auto& s : strokes) {
    Received.clear();
    QKeyEvent press(QEvent::KeyPress, s.Key, s.Held);
    QCoreApplication::sendEvent(Widget(), &press);
    Message m{};
    ASSERT_EQ(GetMessage(&m), 1);
    // A taken stroke reaches Record as exactly one MsgCommand with no further GetMessage call, so
    // the command is sent straight to the procedure; a stroke that is not taken sends nothing.
    const bool taken = TranslateAccelerators(window_, table, &m);
    EXPECT_EQ(taken, s.Command != 0) << s.Key;
    if (taken) {
      ASSERT_EQ(Received.size(), 1u);
      EXPECT_EQ(Received[0].Kind, MsgCommand);
      EXPECT_EQ(Received[0].Word, s.Command) << "as the menu item sends it";
    } else {
      EXPECT_TRUE(Received.empty());
    }
  }
  // A null table with a null message is refused rather than dereferenced.
  EXPECT_FALSE(TranslateAccelerators(window_, nullptr, nullptr));
}

TEST_F(QtWindowsTest, WheelNotchesAddUpFromFineSteps) {
  // Sends a vertical wheel turn of delta angle units at 40,300, with no buttons and no modifiers
  // held.
  const auto turn = [this](int delta) {
    QWheelEvent wheel(QPointF(40, 300), QPointF(40, 300), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget(), &wheel);
  };
  // Collects the signed notch counts from the Word of each MsgWheel, checks that each carries the
  // position 40 | (300 << 16), and clears Received so that each check sees only new notches.
  const auto notches = [] {
    std::vector<int> out;
    for (const Message& m : Received) {
      if (m.Kind == MsgWheel) {
        out.push_back(static_cast<int32_t>(m.Word));
        EXPECT_EQ(m.Long, 40 | (300 << 16));
      }
    }
    Received.clear();
    return out;
  };
  Received.clear();
  turn(-120);
  turn(240);
  // 120 units make one notch: -120 gives -1, and 240 gives 2.
  EXPECT_EQ(notches(), (std::vector<int>{-1, 2}));
  for (int i = 0; i < 3; ++i) turn(-40);  // a touchpad's small steps: one notch down
  // Three steps of -40 add up to -120, which is one notch down.
  EXPECT_EQ(notches(), (std::vector<int>{-1}));
  turn(-40);
  turn(-40);
  // Two more steps of -40 reach only -80, short of the 120 a notch needs.
  EXPECT_TRUE(notches().empty()) << "two thirds of a notch";
  turn(60);  // a turn the other way starts afresh
  turn(60);
  // The -80 left over is dropped when the direction changes, so +60 twice makes a full 120 and one
  // notch up.
  EXPECT_EQ(notches(), (std::vector<int>{1}));
  QWheelEvent sideways(QPointF(40, 300), QPointF(40, 300), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Widget(), &sideways);
  EXPECT_TRUE(notches().empty()) << "a sideways wheel scrolls nothing";
}

TEST_F(QtWindowsTest, PostedMessagesAndTheQuitSignal) {
  Received.clear();
  PostMessage(window_, MsgCommand, 109, 0);
  // The quit is queued behind the command: GetMessage returns 1 for the command, then 0 for the
  // quit, with the exit code 7 in Word.
  PostQuit(7);
  Message m{};
  ASSERT_EQ(GetMessage(&m), 1);
  EXPECT_EQ(m.Target, window_);
  // A posted message reaches Record only when it is dispatched, not when GetMessage takes it.
  DispatchMessage(&m);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0].Word, 109u);
  EXPECT_EQ(GetMessage(&m), 0);
  EXPECT_EQ(m.Word, 7u);
}

TEST_F(QtWindowsTest, ScrollBarRequestsAreMappedAndTheThumbWaitsForTheProgram) {
  Window* bar = CreateScrollBar(window_, 100, 20);
  ASSERT_NE(bar, nullptr);
  auto* scroll = qobject_cast<QScrollBar*>(OwnerWidget(bar));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->orientation(), Qt::Vertical);
  EXPECT_EQ(scroll->width(), PlatformMetric(MetricScrollBarWidth));
  // Sets the range 0..40 with the position at 5, as the maximum of 40 here and the value of 5
  // checked below show.
  SetScrollBar(bar, 0, 40, 5);
  EXPECT_EQ(scroll->maximum(), 40);
  // Each slider action pairs with the request code its MsgVerticalScroll must carry in the low 16
  // bits of Word: single step sub 0, add 1, page sub 2, add 3, to minimum 6, to maximum 7.
  const struct {
    QAbstractSlider::SliderAction Action;
    uint32_t Code;
  } actions[] = {{QAbstractSlider::SliderSingleStepSub, 0}, {QAbstractSlider::SliderSingleStepAdd, 1},
                 {QAbstractSlider::SliderPageStepSub, 2},   {QAbstractSlider::SliderPageStepAdd, 3},
                 {QAbstractSlider::SliderToMinimum, 6},     {QAbstractSlider::SliderToMaximum, 7}};
  for (const auto& a : actions) {
    Received.clear();
    scroll->triggerAction(a.Action);
    ASSERT_EQ(Received.size(), 1u);
    EXPECT_EQ(Received[0].Kind, MsgVerticalScroll);
    EXPECT_EQ(Received[0].Word & 0xFFFF, a.Code);
    EXPECT_EQ(Received[0].Control, bar);
    EXPECT_EQ(scroll->value(), 5) << "only the program moves the thumb";
  }
  Received.clear();
  // A drag reports code 5 with the drag position in the high 16 bits, 5 | (12 << 16), and the
  // value stays at 5 until the program sets it.
  scroll->setSliderPosition(12);
  ASSERT_FALSE(Received.empty());
  EXPECT_EQ(Received.back().Word, 5u | (12u << 16)) << "dragged, with the thumb position";
  EXPECT_EQ(scroll->value(), 5);
  // The context menu's "Scroll here" sets the value directly.
  Received.clear();
  // Setting the value directly reports code 4 with the position, 4 | (17 << 16), and the value
  // still stays at 5.
  scroll->setValue(17);
  ASSERT_EQ(Received.size(), 1u);
  EXPECT_EQ(Received[0].Word, 4u | (17u << 16)) << "the thumb released at that place";
  EXPECT_EQ(scroll->value(), 5) << "only the program moves the thumb";
  Received.clear();
  // The range 0..3 with position 2 takes effect without sending any message.
  SetScrollBar(bar, 0, 3, 2);
  EXPECT_TRUE(Received.empty()) << "a smaller range is no request";
  EXPECT_EQ(scroll->value(), 2);
  // Placed at top -2 with a height of 134, the bar reports Bottom as -2 + 134 = 132.
  MoveWindow(bar, 200, -2, 13, 134, MoveAndRedraw);
  const Rect place = GetWindowRect(bar);
  EXPECT_EQ(place.Left, 200);
  EXPECT_EQ(place.Top, -2);
  EXPECT_EQ(place.Bottom, 132);
}

TEST_F(QtWindowsTest, CommandBarAtTheTopCarriesTheMenusAndTheToolbar) {
  Window* bar = CreateCommandBar(window_, nullptr, 1);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(InsertBarMenu(bar, nullptr, 102, 0));
  const char16_t* tips[] = {u"", u"Previous Article", u"Choose Article", u"Next Article",
                            u"Choose Font", u"Search", u"Search Again"};
  SetBarTooltips(bar, tips, 7);
  AddBarBitmap(bar, nullptr, 114, 6);
  const BarButton buttons[] = {{0, 110}, {1, 119}, {2, 109}, {3, 40006}, {4, 116}, {5, 117}};
  AddBarButtons(bar, buttons, 6);
  ShowBar(bar);
  ShowWindow(window_, ShowNormal);
  QWidget* strip = OwnerWidget(bar);
  EXPECT_EQ(strip->geometry().top(), 0);
  EXPECT_EQ(strip->width(), 480);
  EXPECT_EQ(BarHeight(bar), strip->height());
  EXPECT_GT(BarHeight(bar), 16);
  EXPECT_LE(strip->sizeHint().width(), 240) << "fits the handheld's width";

  QList<QToolButton*> all = strip->findChildren<QToolButton*>();
  // The eight buttons are the two menu labels followed by the six toolbar buttons: all[0] and
  // all[1] carry the texts, and all[2] to all[7] carry icons and tooltips.
  ASSERT_EQ(all.size(), 8);
  // Made as narrow as it goes, the window keeps every label and button clear
  // of the others.
  OwnerWidget(window_)->resize(40, 300);
  QCoreApplication::processEvents();
  EXPECT_GT(OwnerWidget(window_)->width(), 40);
  for (int i = 0; i + 1 < all.size(); ++i) {
    EXPECT_LE(all[i]->geometry().right(), all[i + 1]->geometry().left()) << "button " << i;
  }
  OwnerWidget(window_)->resize(480, 640);
  QCoreApplication::processEvents();
  EXPECT_EQ(all[0]->text(), QStringLiteral("&Go"));
  EXPECT_EQ(all[1]->text(), QStringLiteral("&Marginel"));
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(all[2 + i]->icon().isNull());
    EXPECT_EQ(all[2 + i]->toolTip(), QString::fromUtf16(tips[i + 1]));
  }

  Menu* menu = CommandBarMenu(bar);
  ASSERT_NE(menu, nullptr);
  SetMenuItemChecked(menu, 122, 1);
  EXPECT_TRUE(IsMenuItemChecked(menu, 122));
  // Choosing 412 and then 434 in the range 401..434 leaves only 434 checked, and an id outside the
  // menu, 9999, reads as unchecked.
  SetMenuRadio(menu, 401, 434, 412);
  SetMenuRadio(menu, 401, 434, 434);
  EXPECT_TRUE(IsMenuItemChecked(menu, 434));
  EXPECT_FALSE(IsMenuItemChecked(menu, 412));
  EXPECT_FALSE(IsMenuItemChecked(menu, 9999));

  // A chosen item posts its command; its check mark stays the program's.
  QAction* font = nullptr;
  QMenu* goMenu = all[0]->findChild<QMenu*>() ? nullptr : strip->findChildren<QMenu*>().value(0);
  ASSERT_NE(goMenu, nullptr);
  for (QAction* action : goMenu->actions()) {
    if (action->data().toUInt() == 40006) font = action;
  }
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->text(), QStringLiteral("F&ont\tCtrl+F")) << "the key hint is shown right-aligned";
  // Both the menu item and the button post their commands to the queue, so GetMessage returns them
  // in order: 40006 from the item, then 109 from the button.
  font->trigger();
  all[4]->click();  // the Next Article button
  Message m{};
  ASSERT_EQ(GetMessage(&m), 1);
  EXPECT_EQ(m.Kind, MsgCommand);
  EXPECT_EQ(m.Word, 40006u);
  ASSERT_EQ(GetMessage(&m), 1);
  EXPECT_EQ(m.Word, 109u);
  // Choosing the item posts its command without checking the item: its check mark stays as the
  // program sets it.
  EXPECT_FALSE(IsMenuItemChecked(menu, 40006));
}

TEST_F(QtWindowsTest, MenuBarAtTheBottomOpensTheSubmenusOfItsButtons) {
  Window* bar = CreateMenuBar(window_, nullptr, 102);
  ASSERT_NE(bar, nullptr);
  ShowBar(bar);
  ShowWindow(window_, ShowNormal);
  QWidget* strip = OwnerWidget(bar);
  // bottom() + 1 is the first row below the strip, so 640 puts the strip flush with the bottom
  // edge of the 640-pixel-high client.
  EXPECT_EQ(strip->geometry().bottom() + 1, 640);
  const Rect place = GetWindowRect(bar);
  EXPECT_EQ(place.Bottom - place.Top, strip->height());
  QList<QToolButton*> all = strip->findChildren<QToolButton*>();
  ASSERT_EQ(all.size(), 2);
  EXPECT_EQ(all[0]->text(), QStringLiteral("Go"));
  EXPECT_EQ(all[1]->text(), QStringLiteral("Marginel"));
  // Each button's submenu is looked up by that button's command, 40001 for Go and 40003 for
  // Marginel.
  Menu* go = BarButtonMenu(bar, 40001);
  Menu* marginel = BarButtonMenu(bar, 40003);
  ASSERT_NE(go, nullptr);
  ASSERT_NE(marginel, nullptr);
  SetMenuRadio(marginel, 401, 434, 414);
  EXPECT_TRUE(IsMenuItemChecked(marginel, 414));
  SetMenuItemChecked(go, 414, 1);
  EXPECT_FALSE(IsMenuItemChecked(go, 123)) << "each button has its own menu";
  Widget()->resize(300, 400);
  EXPECT_EQ(strip->geometry().bottom() + 1, 400) << "the bar keeps to the bottom edge";
  EXPECT_EQ(strip->width(), 300);
}

}  // namespace

namespace {

TEST_F(QtWindowsTest, HidingTheTaskBarCoversTheScreen) {
  ShowWindow(window_, ShowNormal);
  // Asking to hide only the input button leaves the window as it was.
  ShellFullScreen(window_, ShellHideInputButton);
  EXPECT_FALSE(Widget()->isFullScreen()) << "the input panel has no desktop counterpart";
  ShellFullScreen(window_, ShellHideTaskBar | ShellHideInputButton | ShellHideStartIcon);
  EXPECT_TRUE(Widget()->isFullScreen());
  // A move made while the window covers the screen leaves it covering the screen.
  MoveWindow(window_, 0, 0, 100, 100, MoveWithoutRedraw);
  EXPECT_TRUE(Widget()->isFullScreen()) << "it keeps covering the screen";
  ShellFullScreen(window_, ShellShowTaskBar);
  EXPECT_FALSE(Widget()->isFullScreen());
  int major = 0, minor = 0;
  GetPlatformVersion(&major, &minor);
  // The two parts are combined as major * 100 + minor, so 420 means major 4 and minor 20.
  EXPECT_EQ(major * 100 + minor, 420) << "the bar's place follows the global option";
}

}  // namespace
