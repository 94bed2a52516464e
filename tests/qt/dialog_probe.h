// SPDX-License-Identifier: MIT
// A dialog handler that notes every message it is given and hands it to the
// test's own handling, a way to act inside a modal dialog's loop, and a
// fixture whose shown top window owns the dialogs.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/qt/window_widget.h"
#include "platform/windows.h"
#include "qt_app.h"

inline std::function<intptr_t(const Message*)> Handling;
inline std::vector<Message> Heard;

inline intptr_t Probe(const Message* message) {
  Heard.push_back(*message);
  return Handling ? Handling(message) : 0;
}

inline intptr_t Ignore(const Message*) { return 0; }

// Runs code once the modal loop of the dialog now opening is running.
inline void WhenOpen(std::function<void(QDialog*, Window*)> code) {
  QTimer::singleShot(0, [code]() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    code(dialog, WindowOfWidget(dialog));
  });
}

// Each test starts with Heard and Handling cleared and a shown window (owner_)
// to own its dialogs; everything is gone again after it.
class DialogOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApplication();
    Heard.clear();
    Handling = nullptr;
    ASSERT_TRUE(RegisterWindowClass(nullptr, u"Owner", Ignore, 0));
    owner_ = CreateTopWindow(nullptr, u"Owner", u"Owner");
    ShowWindow(owner_, ShowNormal);
  }
  void TearDown() override {
    Handling = nullptr;
    DestroyWindow(owner_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FreeWindowHandles();
  }
  Window* owner_ = nullptr;
};
