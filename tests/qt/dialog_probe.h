// SPDX-License-Identifier: MIT
// A dialog handler that notes every message it is given and hands it to the
// test's own handling, and a way to act inside a modal dialog's loop. Each
// fixture clears Heard and Handling before its test.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/qt/window_widget.h"
#include "platform/windows.h"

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
