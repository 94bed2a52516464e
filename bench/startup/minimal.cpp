// SPDX-License-Identifier: MIT
// The yardstick for the reader's start-up: the smallest Qt Widgets program that
// opens a 480 x 640 window and paints it, reporting its first paint as the
// reader does under DARVO_STARTUP_TRACE. Built a second time with WITH_TEXT
// (startup_minimal_text): a labelled button and a line of Hebrew in the first
// paint, which is what any Qt program whose first paint shows text pays for
// (the font database, the accessibility bridge a labelled control starts).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// "phase NAME NS" on stderr, as the reader reports its own start-up phases.
void Phase(const char* name) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "phase %s %lld\n", name, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

long PeakMemoryKb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  return kb;
}

class Minimal : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
#ifdef WITH_TEXT
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QPointF(10, 60), QStringLiteral("\u202D\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5\u202C"));
#endif
    painter.end();
    if (painted_) return;
    painted_ = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first-paint-ns %lld peak-kb %ld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, PeakMemoryKb());
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Phase("main");
  QApplication app(argc, argv);
  Phase("qt");
  Minimal window;
  window.resize(480, 640);
#ifdef WITH_TEXT
  (new QToolButton(&window))->setText(QStringLiteral("Go"));
#endif
  Phase("created");
  window.show();
  Phase("shown");
  return app.exec();
}
