// SPDX-License-Identifier: MIT
// The program's main window on the Qt platform, made as the start-up makes it
// (its handler, bar, panes and lessons from the embedded volume) but without
// the settings store and under a class of its own, so no running-copy
// service starts.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "core/app_state.h"
#include "platform/qt/window_widget.h"
#include "platform/windows.h"
#include "qt_app.h"
#include "settings/settings_store.h"
#include "shell/main_window.h"
#include "shell/program_main.h"

class MainWindowProbe {
 public:
  // Opens the window on lesson (its commentary below) and paints it.
  void Open(uint16_t lesson) {
    EnsureQtApplication();
    ResetProgram();
    App.font = FontSpec{u"David CLM", 16, 1488};
    App.Flags = DefaultFlags;
    App.Lesson = lesson;
    App.BottomSection = 12;
    ASSERT_TRUE(RegisterWindowClass(nullptr, u"DarvoProbe", MainWindowHandler, 101));
    window = CreateTopWindow(nullptr, u"DarvoProbe", u"Darvo probe");
    ASSERT_NE(window, nullptr);
    ShowWindow(window, ShowNormal);
    UpdateWindow(window);
    QCoreApplication::processEvents();
    ASSERT_NE(App.TopPane, nullptr);
  }

  // Closes it as Exit does and drains what it queued.
  void Close() {
    if (window) DestroyWindow(window);
    window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Message m;
    PostQuit(0);
    while (GetMessage(&m) > 0) {
    }
    FreeWindowHandles();
    ResetProgram();
  }

  QWidget* Widget() const { return OwnerWidget(window); }

  Window* window = nullptr;
};
