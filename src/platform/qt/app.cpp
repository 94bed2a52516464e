// SPDX-License-Identifier: MIT
// The Qt platform's process set-up.
//   [X] QApplication with the program's settings (no right-to-left layout: the
//       program orders Hebrew itself)
//   [X] hands control to the program's entry
//   [X] SIGTERM, SIGHUP and SIGINT (a desktop session ending, the terminal
//       closed, Ctrl+C) close the main window as its close button does, so
//       the settings are saved
//   [X] the program's icon (resource 101) as the desktop icon
//   [X] while Qt connects to the display, a second thread reads the font
//       configuration and opens the settings file, which the first paint needs
#include <QApplication>
#include <QSocketNotifier>
#include <fontconfig/fontconfig.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "platform/app.h"
#include "platform/qt/qt_util.h"
#include "platform/qt/window_widget.h"
#include "platform/sqlite/registry_store.h"

namespace {

int SignalPipe[2] = {-1, -1};
// Closing the terminal sends SIGHUP, and a session's end may send it right
// after SIGTERM: each must wait for the save, not end the process at once.
constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGINT};

void OnSignal(int) {
  const char byte = 1;
  const ssize_t written = write(SignalPipe[1], &byte, 1);
  (void)written;
}

void CatchEndSignals() {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, []() {
    char byte;
    const ssize_t got = read(SignalPipe[0], &byte, 1);
    (void)got;
    RequestSessionClose();
  });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : EndSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

int RunPlatform(int argc, char** argv, ProgramEntry entry) {
  TraceStartupPhase("main");
  // Qt's threads (its display reader, the D-Bus connection) and the one below
  // would each take a malloc arena of their own, with its own spare memory;
  // none of them allocates enough for sharing one to slow anything down.
  mallopt(M_ARENA_MAX, 1);
  // Both take milliseconds and neither needs Qt: reading the system's font
  // configuration (Qt's font database does it again at its first use, then
  // finds it loaded) and opening the settings file run beside the display
  // connection instead of after it.
  std::thread early([] {
    // Only on time the display connection leaves free: on a small machine
    // it would otherwise take the processor from Qt and the X server.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    FcInit();
    PrepareRegistry();
  });
  QApplication app(argc, argv);
  early.join();
  TraceStartupPhase("qt");
  QApplication::setApplicationName(QStringLiteral("Darvo"));
  QApplication::setDesktopFileName(QStringLiteral("darvo"));
  QApplication::setLayoutDirection(Qt::LeftToRight);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(IconResource(101));
  CatchEndSignals();
  QStringList args = QApplication::arguments();
  args.removeFirst();
  const std::u16string commandLine = ToU16(args.join(QLatin1Char(' ')));
  const int code = entry(nullptr, commandLine.c_str(), 1);
  FreeWindowHandles();
  for (const int ending : EndSignals) signal(ending, SIG_DFL);
  return code;
}
