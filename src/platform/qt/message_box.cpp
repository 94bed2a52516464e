// SPDX-License-Identifier: MIT
// The Qt platform's message boxes: a real QMessageBox.
//   [X] OK, Yes/No/Cancel buttons
//   [X] stop and exclamation icons
//   [X] owner window (nullptr, or one not shown yet: no owner)
//   [X] a question cut short by the session's end answers No (changes nothing)
#include <QMessageBox>

#include "platform/message_box.h"
#include "platform/qt/qt_util.h"
#include "platform/qt/window_widget.h"

int ShowMessageBox(Window* owner, const char16_t* text, const char16_t* caption, unsigned flags) {
  // An owner not shown yet (a message while the main window is being made)
  // gets no box over it: a box would make its native window before it is
  // placed, and the place it is then moved to would be taken for its inside
  // instead of its frame.
  QWidget* parent = OwnerWidget(owner);
  if (parent && !parent->window()->isVisible()) parent = nullptr;
  QMessageBox box(parent);
  box.setText(FromU16(text));
  box.setWindowTitle(FromU16(caption));
  if ((flags & 0xF0) == BoxIconExclamation) {
    box.setIcon(QMessageBox::Warning);
  } else if (flags & BoxIconStop) {
    box.setIcon(QMessageBox::Critical);
  }
  if ((flags & 0xF) == BoxButtonsYesNoCancel) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  const int pressed = box.exec();
  if (SessionClosing() && (flags & 0xF) == BoxButtonsYesNoCancel) return AnswerNo;
  switch (pressed) {
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    case QMessageBox::Cancel: return AnswerCancel;
    default: return AnswerOk;
  }
}
