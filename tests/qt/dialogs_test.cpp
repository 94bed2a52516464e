// SPDX-License-Identifier: MIT
// The Qt dialogs: widgets built from templates in dialog units, the controls'
// behaviour, owner-drawn drawing, the font chooser covering its owner and the
// About box's link reaching the desktop's URL opener.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/about_box.h"
#include "dialogs/font_chooser.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/qt/window_widget.h"
#include "platform/windows.h"
#include "dialog_probe.h"
#include "qt_app.h"
#include "resources/dialog_templates.h"

namespace {

// Converts dialog units to pixels, x by bx/4 and y by by/8, with the width and height converted on
// their own and added. With bx 6, x 7 and w 25, left is 42/4 = 10 and right is 10 + 150/4 = 47,
// where (7 + 25) * 6 / 4 would give 48.
Rect Expected(int x, int y, int w, int h, int bx, int by) {
  return Rect{x * bx / 4, y * by / 8, x * bx / 4 + w * bx / 4, y * by / 8 + h * by / 8};
}

// Field by field, so a failure names the edge that is off.
void ExpectRect(const Rect& r, const Rect& e) {
  EXPECT_EQ(r.Left, e.Left);
  EXPECT_EQ(r.Top, e.Top);
  EXPECT_EQ(r.Right, e.Right);
  EXPECT_EQ(r.Bottom, e.Bottom);
}

// Read into a 128-unit buffer and cut to the count ReadControlText returns.
std::u16string Text(Window* control) {
  char16_t buffer[128];
  const int32_t n = ReadControlText(control, buffer, 128);
  return std::u16string(buffer, n);
}

// Height of the ink in the three outermost inked columns of an image, from
// the left or from the right.
int InkHeightAtEdge(const QImage& image, bool fromRight) {
  // A column counts as inked when any pixel in it is darker than mid grey.
  auto inked = [&](int x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128) return true;
    }
    return false;
  };
  // The outermost inked column from the chosen side; an image without ink gives -1.
  int edge = -1;
  for (int i = 0; i < image.width() && edge < 0; ++i) {
    const int x = fromRight ? image.width() - 1 - i : i;
    if (inked(x)) edge = x;
  }
  if (edge < 0) return -1;
  int top = image.height(), bottom = -1;
  // Spans the ink of that column and the next two inward, skipping any outside the image. The
  // tests compare sides: a left height of 10 passes against a right of 16, since 10 * 3 / 2 = 15
  // is less.
  for (int i = 0; i < 3; ++i) {
    const int x = fromRight ? edge - i : edge + i;
    if (x < 0 || x >= image.width()) continue;
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return bottom - top;
}

// A left-button click on a list row, as the mouse gives it.
void ClickRow(QListWidget* list, int row) {
  // Scrolled into view first, so the row's rectangle lies within the viewport that takes the
  // events.
  list->scrollToItem(list->item(row));
  const QPointF at = list->visualItemRect(list->item(row)).center();
  const QPointF global = list->viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  QApplication::sendEvent(list->viewport(), &release);
}

void AlignLeftForProbe(QPlainTextEdit* edit) {
  // Left alignment with AlignAbsolute is not mirrored for right-to-left text. The box's own right
  // alignment is checked before this is called.
  QTextCursor cursor(edit->document());
  cursor.select(QTextCursor::Document);
  QTextBlockFormat format;
  format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  cursor.mergeBlockFormat(format);
}

using QtDialogsTest = DialogOwnerTest;

TEST_F(QtDialogsTest, ControlsArePlacedInDialogUnitsOfTheDialogFont) {
  int32_t bx = 0, by = 0;
  Handling = [&](const Message* m) -> intptr_t {
    // Only the opening message is handled; every check runs inside the dialog, which is then ended
    // with 7 so RunDialog's result shows it.
    if (m->Kind != MsgInitDialog) return 0;
    Window* d = m->Target;
    GetDialogBaseUnits(d, &bx, &by);
    // The base units follow from the dialog font's letters.
    const QFont font = OwnerWidget(d)->font();
    const QFontMetrics metrics(font);
    // Half the average width of the 52 letters, rounded: an advance of 364 gives 364 / 26 = 14 and
    // (14 + 1) / 2 = 7.
    EXPECT_EQ(bx, (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2);
    EXPECT_EQ(by, metrics.height());
    EXPECT_GT(bx, 2);
    const Rect client = GetClientRect(d);
    // Template 105's client area is 152 by 167 dialog units.
    EXPECT_EQ(client.Right, 152 * bx / 4);
    EXPECT_EQ(client.Bottom, 167 * by / 8);
    ExpectRect(GetWindowRect(GetDialogControl(d, 1001)), Expected(7, 7, 107, 94, bx, by));
    ExpectRect(GetWindowRect(GetDialogControl(d, 1006)), Expected(120, 44, 25, 56, bx, by));
    ExpectRect(GetWindowRect(GetDialogControl(d, 1002)), Expected(7, 106, 138, 50, bx, by));
    ExpectRect(GetWindowRect(GetDialogControl(d, 1004)), Expected(116, 19, 29, 10, bx, by));
    ExpectRect(GetWindowRect(GetDialogControl(d, 1005)), Expected(116, 31, 29, 10, bx, by));
    // Template 105 has no control 1003.
    EXPECT_EQ(GetDialogControl(d, 1003), nullptr);
    EXPECT_EQ(GetControlId(GetDialogControl(d, 1006)), 1006);
    EXPECT_EQ(GetParentWindow(d), owner_);
    EndDialog(d, 7);
    return 1;
  };
  EXPECT_EQ(RunDialog(105, owner_, Probe, 0), 7);
  ASSERT_GE(Heard.size(), 2u);
  // The handler sees MsgInitDialog first and MsgDestroy last.
  EXPECT_EQ(Heard.front().Kind, MsgInitDialog);
  EXPECT_EQ(Heard.back().Kind, MsgDestroy);
  // An unknown template number gives -1.
  EXPECT_EQ(RunDialog(999, owner_, Probe, 0), -1);
}

TEST_F(QtDialogsTest, ListsEditBoxesAndRadioButtonsBehaveAsTheProgramExpects) {
  Handling = [&](const Message* m) -> intptr_t {
    if (m->Kind != MsgInitDialog) return 0;
    Window* d = m->Target;
    Window* sorted = GetDialogControl(d, 1001);
    Window* plain = GetDialogControl(d, 1006);
    // The first list sorts what it is given, ignoring case and putting the non-Latin name last;
    // the second keeps the order of adding.
    for (const char16_t* face : {u"zeta", u"Alpha", u"beta", u"\u05D3\u05D5\u05D3"}) ListAddItem(sorted, face);
    for (const char16_t* size : {u"5", u"10", u"11"}) ListAddItem(plain, size);
    char16_t text[32];
    std::vector<std::u16string> order;
    for (int i = 0; i < ListItemCount(sorted); ++i) {
      ListItemText(sorted, i, text, 32);
      order.push_back(text);
    }
    EXPECT_EQ(order, (std::vector<std::u16string>{u"Alpha", u"beta", u"zeta", u"\u05D3\u05D5\u05D3"}));
    ListItemText(plain, 0, text, 32);
    EXPECT_EQ(std::u16string(text), u"5");
    EXPECT_EQ(ListSelection(sorted), -1);
    // The prefix search ignores case and selects its match. A prefix that matches nothing returns
    // -1 and leaves the selection as it was.
    EXPECT_EQ(ListSelectPrefix(sorted, u"BE"), 1);
    EXPECT_EQ(ListSelection(sorted), 1);
    EXPECT_EQ(ListSelectPrefix(sorted, u"q"), -1);
    EXPECT_EQ(ListSelection(sorted), 1);
    // In the unsorted list "1" first matches "10", at 1.
    EXPECT_EQ(ListSelectPrefix(plain, u"1"), 1);
    // An index past the end gives -1.
    EXPECT_EQ(ListItemText(plain, 9, text, 32), -1);
    ListReset(plain);
    EXPECT_EQ(ListItemCount(plain), 0);
    EXPECT_EQ(ListSelection(plain), -1);

    // Radio buttons change one at a time when the program sets them.
    Window* r224 = GetDialogControl(d, 1004);
    Window* r5d0 = GetDialogControl(d, 1005);
    // Checking one button from the program does not uncheck the other, and unchecking one leaves
    // the other as it was.
    SetButtonChecked(r224, true);
    SetButtonChecked(r5d0, true);
    EXPECT_TRUE(IsButtonChecked(r224));
    SetButtonChecked(r224, false);
    EXPECT_FALSE(IsButtonChecked(r224));
    EXPECT_TRUE(IsButtonChecked(r5d0));

    // The sample box keeps the text as given and shows it right-aligned.
    Window* sample = GetDialogControl(d, 1002);
    SetControlText(sample, u"\u05EA\u05E9\u05E8 (x)");
    EXPECT_EQ(Text(sample), u"\u05EA\u05E9\u05E8 (x)");
    auto* edit = qobject_cast<QPlainTextEdit*>(OwnerWidget(sample));
    // Ending the dialog here keeps its modal loop from running on when the widget is of another
    // type.
    if (!edit) {
      ADD_FAILURE() << "the sample box is no multi-line edit box";
      EndDialog(d, 1);
      return 1;
    }
    EXPECT_TRUE(edit->document()->firstBlock().blockFormat().alignment() & Qt::AlignRight);
    // A large font sets the two glyphs' heights far enough apart to tell by InkHeightAtEdge.
    Font* font = MakeFont(u"DejaVu Sans", 30, 0, FontPlain);
    SetControlFont(sample, font, 1);
    // Shown in the order given: yod (short) then alef (tall), left to right,
    // whatever a bidi algorithm would make of them.
    SetControlText(sample, u"\u05D9\u05D0");
    AlignLeftForProbe(edit);
    const QImage shown = edit->viewport()->grab().toImage();
    // The left glyph is the short one, so the order shown is the order stored.
    EXPECT_LT(InkHeightAtEdge(shown, false) * 3 / 2, InkHeightAtEdge(shown, true));
    FontDescription description{};
    EXPECT_TRUE(ReadControlFont(sample, &description));
    // The description gives the height as the negative of the widget font's pixel size.
    EXPECT_EQ(edit->font().pixelSize(), -description.Height);
    // The font is taken off the box before it is freed.
    SetControlFont(sample, nullptr, 1);
    FreeObject(font);
    EndDialog(d, 1);
    return 1;
  };
  EXPECT_EQ(RunDialog(105, owner_, Probe, 0), 1);
}

TEST_F(QtDialogsTest, TheSearchBoxKeepsItsTextInStoredOrder) {
  Handling = [&](const Message* m) -> intptr_t {
    if (m->Kind != MsgInitDialog) return 0;
    Window* d = m->Target;
    Window* box = GetDialogControl(d, 1013);
    auto* edit = qobject_cast<QLineEdit*>(OwnerWidget(box));
    if (!edit) {
      ADD_FAILURE() << "the search box is no one-line edit box";
      EndDialog(d, 1);
      return 1;
    }
    int32_t start = -1, end = -1;
    auto selection = [&]() {
      ReadEditSelection(box, &start, &end);
      return std::make_pair(start, end);
    };
    auto key = [&](int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
      QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
      QApplication::sendEvent(edit, &press);
    };
    // Positions and the limit count the program's characters only.
    SetEditLimit(box, 5);
    // The limit cuts text set by the program too: seven letters become five.
    SetControlText(box, u"abcdefg");
    EXPECT_EQ(Text(box), u"abcde");
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    SetEditSelection(box, 1, 3);
    EXPECT_EQ(selection(), std::make_pair(1, 3));
    // Replacing "bc" at 1..3 with one letter leaves the caret after it, at 2.
    ReplaceEditSelection(box, u"\u05D0");
    EXPECT_EQ(Text(box), u"a\u05D0de");
    EXPECT_EQ(selection(), std::make_pair(2, 2));
    // Ctrl+Z takes back the whole replacement in one step.
    key(Qt::Key_Z, Qt::ControlModifier);  // one undoable change
    EXPECT_EQ(Text(box), u"abcde");
    SetEditSelection(box, 5, 5);
    ReplaceEditSelection(box, u"YZ");
    EXPECT_EQ(Text(box), u"abcde") << "a full box takes nothing";
    SetEditSelection(box, 4, 5);
    ReplaceEditSelection(box, u"YZ");
    EXPECT_EQ(Text(box), u"abcdY") << "cut to the limit";
    // An end of -1 reaches the end of the text, here 5.
    SetEditSelection(box, 0, -1);
    EXPECT_EQ(selection(), std::make_pair(0, 5));
    // The box is typed into from right to left, so Backspace deletes to the
    // caret's right and Delete to its left. The user cannot reach or delete
    // what keeps the order: Delete at the start and Backspace at the end
    // change nothing, End stops after the text.
    SetEditSelection(box, 0, 0);
    key(Qt::Key_Delete);
    key(Qt::Key_Right);
    EXPECT_EQ(selection(), std::make_pair(1, 1)) << "the arrows move as seen";
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(Text(box), u"abcdY");
    EXPECT_EQ(selection(), std::make_pair(5, 5));
    // At the end, Delete removes the character to the caret's left, the Y.
    key(Qt::Key_Delete);
    EXPECT_EQ(Text(box), u"abcd");
    // Everything selected and typed over, alef then yod in reading order:
    // each character goes in left of the one before, as with the letter keys.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u05D0"));
    key(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u05D9"));
    EXPECT_EQ(Text(box), u"\u05D9\u05D0");
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    SetEditLimit(box, 2);
    SetEditSelection(box, 1, 1);
    // With the limit at 2 and two letters in the box, typing inserts nothing.
    key(Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u05D1"));
    EXPECT_EQ(selection(), std::make_pair(1, 1)) << "a full box takes nothing and keeps the caret";
    SetEditLimit(box, 5);
    // Shown in stored order, right-aligned: yod (short) left of alef (tall)
    // at the right edge, whatever a bidi algorithm would make of them.
    Font* font = MakeFont(u"DejaVu Sans", 30, 0, FontPlain);
    SetControlFont(box, font, 1);
    SetEditSelection(box, 0, 0);
    edit->clearFocus();
    // Cropped by 4 pixels on each side so the box's frame is not taken for ink.
    const QImage shown = edit->grab().toImage().copy(edit->rect().adjusted(4, 4, -4, -4));
    EXPECT_LT(InkHeightAtEdge(shown, false) * 3 / 2, InkHeightAtEdge(shown, true));
    int rightmost = -1;
    for (int x = 0; x < shown.width(); ++x) {
      for (int y = 0; y < shown.height(); ++y) {
        if (qGray(shown.pixel(x, y)) < 128) rightmost = x;
      }
    }
    // Ink within 20 pixels of the right edge shows the text is right-aligned.
    EXPECT_GT(rightmost, shown.width() - 20);
    // The caret and a click follow what is seen, Hebrew or not: the stored
    // start is on the left.
    auto caretX = [&](int at) {
      SetEditSelection(box, at, at);
      return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
    };
    // The caret's x grows with the stored position.
    EXPECT_LT(caretX(0), caretX(1));
    EXPECT_LT(caretX(1), caretX(2));
    auto click = [&](int x) {
      const QPointF at(x, edit->height() / 2);
      QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(edit, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QApplication::sendEvent(edit, &release);
      return selection();
    };
    // A click left of the text puts the caret at 0, and one near the right edge puts it at the
    // end, 2.
    EXPECT_EQ(click(6), std::make_pair(0, 0)) << "left of the text: its start";
    EXPECT_EQ(click(edit->width() - 6), std::make_pair(2, 2)) << "at the right edge: its end";
    SetEditSelection(box, 0, 0);
    // At 0 Backspace removes the character to the caret's right, stored first, which is the yod
    // typed last.
    key(Qt::Key_Backspace);
    EXPECT_EQ(Text(box), u"\u05D0") << "Backspace takes the character typed last";
    // An input method's letters go in the same way as typed keys.
    SetControlText(box, u"");
    // Each committed letter goes in before the one committed earlier, so alef then bet are stored
    // as bet, alef.
    for (const char* letter : {"\u05D0", "\u05D1"}) {
      QInputMethodEvent commit;
      commit.setCommitString(QString::fromUtf8(letter));
      QApplication::sendEvent(edit, &commit);
    }
    EXPECT_EQ(Text(box), u"\u05D1\u05D0");
    // Detached before FreeObject, as with the sample box.
    SetControlFont(box, nullptr, 0);
    FreeObject(font);
    EndDialog(d, 1);
    return 1;
  };
  EXPECT_EQ(RunDialog(115, owner_, Probe, 0), 1);
}

TEST_F(QtDialogsTest, AClickOnThePictureIsATapOnTheDialog) {
  WhenOpen([](QDialog*, Window* d) {
    // Cleared inside the dialog so only the messages from this click are looked at.
    Heard.clear();
    QWidget* picture = nullptr;
    // The picture is the label carrying a pixmap; if several do, the last found is taken.
    for (auto* label : OwnerWidget(d)->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) picture = label;
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(154, 95));
    const QPointF at(20, 30);
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    // The tap is expected at the click point in the coordinates of the picture's parent.
    const QPoint client = picture->mapTo(picture->parentWidget(), at.toPoint());
    bool tapped = false;
    for (const Message& m : Heard) {
      if (m.Kind != MsgStylusDown) continue;
      tapped = true;
      // Long carries x in its low 16 bits and y in the next 16: client (30, 40) gives 30 + 40 *
      // 65536.
      EXPECT_EQ(m.Long & 0xFFFF, client.x());
      EXPECT_EQ((m.Long >> 16) & 0xFFFF, client.y());
    }
    EXPECT_TRUE(tapped);
    EndDialog(d, 2);
  });
  EXPECT_EQ(RunDialog(115, owner_, Probe, 0), 2);
}

TEST_F(QtDialogsTest, UserActionsBecomeCommandsWithNotifications) {
  Handling = [&](const Message* m) -> intptr_t {
    if (m->Kind == MsgInitDialog) {
      // Two rows, so there is a row 1 to select.
      ListAddItem(GetDialogControl(m->Target, 1006), u"10");
      ListAddItem(GetDialogControl(m->Target, 1006), u"11");
    }
    // Word holds the control id in its low 16 bits and the notification in the high 16; id 2 ends
    // the dialog with 2.
    if (m->Kind == MsgCommand && (m->Word & 0xFFFF) == 2) EndDialog(m->Target, 2);
    return 0;
  };
  WhenOpen([](QDialog* dialog, Window* d) {
    Heard.clear();
    auto* list = qobject_cast<QListWidget*>(OwnerWidget(GetDialogControl(d, 1006)));
    list->setCurrentRow(1);  // as a click does
    auto* radio = qobject_cast<QRadioButton*>(OwnerWidget(GetDialogControl(d, 1004)));
    radio->click();
    // The rejection arrives as a command with id 2, which the handler above turns into the end of
    // the dialog.
    dialog->reject();  // Escape or the close button
  });
  EXPECT_EQ(RunDialog(105, owner_, Probe, 0), 2);
  std::vector<uint32_t> words;
  for (const Message& m : Heard) {
    if (m.Kind == MsgCommand) words.push_back(m.Word);
  }
  ASSERT_GE(words.size(), 3u);
  // The list's selection change comes first, then the radio button's click, and the rejection's
  // command last.
  EXPECT_EQ(words[0], 1006u | (NotifySelectionChanged << 16));
  EXPECT_EQ(words[1], 1004u | (NotifyClicked << 16));
  EXPECT_EQ(words.back(), 2u);
}

TEST_F(QtDialogsTest, TheFontChooserCoversItsOwnerAndLaysOutOnTheSizeChange) {
  FontSpec font{};
  font.LetterBase = 224;
  const char16_t mono[] = u"DejaVu Sans Mono";  // no Hebrew: 224 stays at first
  // Copied without a terminator; the zeroing by font{} ends the name.
  for (int i = 0; mono[i]; ++i) font.Face[i] = mono[i];
  WhenOpen([this](QDialog* dialog, Window* d) {
    // The chooser takes exactly the owner's geometry.
    EXPECT_EQ(dialog->geometry(), OwnerWidget(owner_)->geometry());
    const Rect client = GetClientRect(d);
    // Margins are 7 pixels, and the face list takes two thirds of the width and height. For a
    // client of 300 by 240: w 286, h 226, dd 190, f 150, so the face list spans 7,7 to 190,150 and
    // the sample box 7,150 to 293,226.
    const int w = client.Right - 14, h = client.Bottom - 14, dd = 2 * w / 3, f = 2 * h / 3;
    ExpectRect(GetWindowRect(GetDialogControl(d, FaceList)), Rect{7, 7, dd, f});
    ExpectRect(GetWindowRect(GetDialogControl(d, SampleBox)), Rect{7, f, 7 + w, h});
    ExpectRect(GetWindowRect(GetDialogControl(d, Base1488Button)), Rect{dd + 7, 41, w + 7, 51});
    // Every installed family is offered; a Culmus face is flagged Hebrew.
    auto* faces = qobject_cast<QListWidget*>(OwnerWidget(GetDialogControl(d, FaceList)));
    int hebrew = 0;
    // Counts the families whose charset is Hebrew and whose name contains " CLM"; the call's
    // result, the number of families, must match the list's rows.
    const int families = ListFontFaces(
        nullptr, [](const char16_t* face, int charset, void* count) {
          if (charset == CharsetHebrew && std::u16string(face).find(u" CLM") != std::u16string::npos) {
            ++*static_cast<int*>(count);
          }
          return 1;
        },
        &hebrew);
    EXPECT_EQ(faces->count(), families);
    int flagged = 0;
    // The chooser's own family list must flag as many such faces as the system reports.
    for (FontFamilyEntry* e = FontChooser.Head; e; e = e->Next) {
      flagged += e->Charset == CharsetHebrew && std::u16string(e->Face).find(u" CLM") != std::u16string::npos;
    }
    EXPECT_EQ(flagged, hebrew);
    EXPECT_EQ(ListItemCount(GetDialogControl(d, SizeList)), 14);
    // Before any choice, the button for the starting LetterBase of 224 is checked.
    EXPECT_TRUE(IsButtonChecked(GetDialogControl(d, Base224Button)));
    int david = -1;
    for (int i = 0; i < faces->count(); ++i) {
      char16_t face[32];
      ListItemText(GetDialogControl(d, FaceList), i, face, 32);
      if (std::u16string(face) == u"David CLM") david = i;
    }
    // A click notifies once the row is selected: the chooser already sees
    // the face and size clicked.
    if (david < 0) {  // culmus is installed with the rest
      ADD_FAILURE() << "David CLM is not offered";
      dialog->reject();
      return;
    }
    ClickRow(faces, david);
    EXPECT_EQ(std::u16string(FontChooser.SampleFace), u"David CLM");
    // Choosing that face checks Base1488Button.
    EXPECT_TRUE(IsButtonChecked(GetDialogControl(d, Base1488Button)));
    auto* sizes = qobject_cast<QListWidget*>(OwnerWidget(GetDialogControl(d, SizeList)));
    ClickRow(sizes, 6);
    // Row 6 of the size list is height 20.
    EXPECT_EQ(FontChooser.SampleHeight, 20);
    dialog->accept();
  });
  // Accepting returns 1 and writes the chosen size into font; by then the chooser's family list
  // and sample font are released.
  EXPECT_EQ(RunFontChooser(owner_, &font), 1);
  EXPECT_EQ(font.Size, 20);
  EXPECT_EQ(FontChooser.Head, nullptr);
  EXPECT_EQ(FontChooser.SampleFont, nullptr);
}

TEST_F(QtDialogsTest, TheAboutLinkIsDrawnBlueAndAClickReachesTheUrlOpener) {
  // A stand-in for the desktop's opener that writes down what it was given.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath(QStringLiteral("opened"));
  QFile script(dir.filePath(QStringLiteral("xdg-open")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Writes its first argument to a .part file, then renames it, so the log only ever appears whole
  // and the wait below never reads half of it.
  script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(log).toUtf8());
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  // Putting the directory first on PATH makes this script the xdg-open that is found.
  qputenv("PATH", dir.path().toUtf8() + ":" + path);

  bool checked = false;
  WhenOpen([&](QDialog* dialog, Window* d) {
    Window* link = GetDialogControl(d, LinkButton);
    QWidget* button = OwnerWidget(link);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(AboutBox.LinkFont, nullptr);
    // Sized to its text in the link font plus the edges.
    QFont font = button->font();
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.weight(), QFont::ExtraBold);
    const QImage shot = button->grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        // Counts strongly blue pixels; more than 20 shows the link text is drawn blue, while the
        // top-right corner stays white.
        if (c.blue() > 200 && c.red() < 100 && c.green() < 100) ++blue;
      }
    }
    EXPECT_GT(blue, 20);
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, 0), QColor(Qt::white));
    // The logo stands at (88, 7) in dialog units, 63 x 40.
    int32_t bx, by;
    GetDialogBaseUnits(d, &bx, &by);
    bool logo = false;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) {
        logo = true;
        // The position converts as in Expected: 88 * bx / 4 and 7 * by / 8.
        EXPECT_EQ(label->pos(), QPoint(88 * bx / 4, 7 * by / 8));
        EXPECT_EQ(label->pixmap().size(), QSize(63, 40));
      }
    }
    EXPECT_TRUE(logo);
    // A press and release at (3, 3), inside the button, make the click.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_TRUE(dialog->isVisible());  // the box stays open
    checked = true;
    dialog->accept();
  });
  RunAboutBox(owner_);
  EXPECT_TRUE(checked);
  // Closing the box releases its link font.
  EXPECT_EQ(AboutBox.LinkFont, nullptr);
  // The opener runs apart from the test, so its log is awaited for up to 500 checks 10 ms apart,
  // about 5 seconds.
  for (int i = 0; i < 500 && !QFile::exists(log); ++i) QThread::msleep(10);
  QFile opened(log);
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(opened.readAll()), QString::fromUtf16(HomePageAddress));
  // PATH is put back as it was.
  qputenv("PATH", path);
}

}  // namespace
