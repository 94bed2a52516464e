// SPDX-License-Identifier: MIT
// The single instance of the Qt platform, both ends:
// - the socket's name: $DARVO_INSTANCE as given, otherwise one per user,
//   display and settings file, however the file's path is spelled;
// - a second start against a scripted running copy on a thread of its own:
//   which answers make it a running copy, and which make it gone (closing,
//   silent, ended) at the first request or later on;
// - the running copy: "closing" once a close request waits in its queue, the
//   name free once its main window is gone, and the name taken over once the
//   process that held it lets it go;
// - the running copy's connections: requests in pieces or several at once,
//   lines without end, peers that go without a line or never read, each
//   connection closed with its descriptor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/qt/window_widget.h"
#include "platform/windows.h"
#include "qt_app.h"

namespace {

// Sets an environment variable for the life of the object (nullptr: unsets it).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  void Set(const char* value) { setenv(name_, value, 1); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A socket address in the abstract namespace.
socklen_t AbstractAddress(const std::string& name, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

int ListenOn(const std::string& name) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address;
  const socklen_t length = AbstractAddress(name, &address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A running copy whose answers follow a script, one per request line:
// a text is sent as the answer; "(silent)" sends nothing and waits for the
// other end to go; "(end)" closes the connection as a copy that ends;
// "closing" is answered and the connection closed a moment later.
class ScriptedCopy {
 public:
  ScriptedCopy(const std::string& name, std::vector<std::string> script)
      : script_(std::move(script)), listener_(ListenOn(name)) {
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedCopy() { Join(); }
  bool Listening() const { return listener_ >= 0; }
  // The requests the copy read, once it is done.
  const std::vector<std::string>& Requests() {
    Join();
    return requests_;
  }

 private:
  void Join() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    if (listener_ >= 0) close(listener_);
    listener_ = -1;
  }
  // Waits up to 5 s (less once stopped) for fd to be readable.
  bool Readable(int fd) {
    for (int i = 0; i < 50 && !stop_; ++i) {
      pollfd one{fd, POLLIN, 0};
      if (poll(&one, 1, 100) > 0) return true;
    }
    return false;
  }
  void Serve() {
    if (listener_ < 0 || !Readable(listener_)) return;
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::string pending;
    std::size_t step = 0;
    char buffer[256];
    while (Readable(connection)) {
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(got));
      std::size_t end;
      bool ended = false;
      while (!ended && (end = pending.find('\n')) != std::string::npos) {
        requests_.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
        const std::string answer = step < script_.size() ? script_[step++] : "(end)";
        if (answer == "(end)") {
          ended = true;
        } else if (answer != "(silent)") {
          const std::string line = answer + "\n";
          if (write(connection, line.data(), line.size()) < 0) ended = true;
          if (answer == "closing") {
            usleep(100000);
            ended = true;
          }
        }
      }
      if (ended) break;
    }
    close(connection);
  }

  std::vector<std::string> script_;
  std::vector<std::string> requests_;
  int listener_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureQtApplication(); }
  static std::string UniqueName(const char* what) {
    static int serial = 0;
    return "darvo-test-" + std::to_string(getpid()) + "-" + what + "-" + std::to_string(++serial);
  }
};

TEST_F(SingleInstanceTest, TheNameStandsForUserDisplayAndSettingsFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString root = QDir(folder.path()).canonicalPath();
  ASSERT_TRUE(QDir(root).mkdir("profile"));
  ASSERT_TRUE(QFile::link(root + "/profile", root + "/link"));
  const std::string settings = (root + "/profile/registry.db").toStdString();
  ScopedEnv instance("DARVO_INSTANCE", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv display("DISPLAY", ":7");
  ScopedEnv registry("DARVO_REGISTRY", settings.c_str());
  const QString name = InstanceName();
  EXPECT_TRUE(name.startsWith(QStringLiteral("darvo-%1-").arg(getuid()))) << name.toStdString();
  EXPECT_LT(name.size(), 100) << "an abstract socket name holds at most 107 bytes";

  struct Case {
    const char* Display;
    std::string Registry;
    bool Same;
  };
  const std::string other = (root + "/other.db").toStdString();
  const Case cases[] = {
      {":7.0", settings, true},
      {"unix:7", settings, true},
      {":7", (root + "/profile/./../profile/registry.db").toStdString(), true},
      {":7", (root + "/link/registry.db").toStdString(), true},
      {":8", settings, false},
      {"otherhost:7", settings, false},
      {":7", other, false},
      {":7", (root + "/profile/missing/registry.db").toStdString(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Display) + " " + c.Registry);
    display.Set(c.Display);
    registry.Set(c.Registry.c_str());
    EXPECT_EQ(InstanceName() == name, c.Same);
  }

  // A relative settings path is the file in the working folder.
  display.Set(":7");
  registry.Set("registry.db");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root + "/profile"));
  EXPECT_EQ(InstanceName(), name);
  ASSERT_TRUE(QDir::setCurrent(before));

  // DARVO_INSTANCE names the socket exactly.
  ScopedEnv named("DARVO_INSTANCE", "reading-profile-2");
  EXPECT_EQ(InstanceName(), QStringLiteral("reading-profile-2"));
}

// What a second start makes of the running copy's answers: the requests it
// sends, and whether the copy still counts as a window at the end.
TEST_F(SingleInstanceTest, ASecondStartTrustsOnlyACopyThatAnswersInTime) {
  enum Then { Nothing, Command, Raise };
  const struct {
    std::vector<std::string> Script;
    Then Step;
    bool Found;      // FindTopWindow gives a window of the running copy
    bool FrontMain;  // GetForegroundWindow gives that window
    bool Alive;      // IsWindow at the end
    std::vector<std::string> Requests;
  } cases[] = {
      {{"main", "ok"}, Command, true, true, true, {"foreground", "message 12 119 0"}},
      {{"none", "ok"}, Raise, true, false, true, {"foreground", "raise"}},
      {{"dialog"}, Nothing, true, false, true, {"foreground"}},
      // Found closing, silent, ended or talking nonsense: no running copy.
      {{"closing"}, Nothing, false, false, false, {"foreground"}},
      {{"(silent)"}, Nothing, false, false, false, {"foreground"}},
      {{"(end)"}, Nothing, false, false, false, {"foreground"}},
      {{"error"}, Nothing, false, false, false, {"foreground"}},
      // Gone between the first answer and the request that hands over.
      {{"main", "closing"}, Command, true, true, false, {"foreground", "message 12 119 0"}},
      {{"none", "(silent)"}, Raise, true, false, false, {"foreground", "raise"}},
      {{"none", "(end)"}, Raise, true, false, false, {"foreground", "raise"}},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& s : c.Script) trace += s + " ";
    SCOPED_TRACE(trace);
    const std::string name = UniqueName("copy");
    ScopedEnv instance("DARVO_INSTANCE", name.c_str());
    ScriptedCopy copy(name, c.Script);
    ASSERT_TRUE(copy.Listening());
    Window* running = FindTopWindow(u"Darvo", u"Darvo");
    ASSERT_EQ(running != nullptr, c.Found);
    if (running) {
      Window* front = GetForegroundWindow();
      EXPECT_EQ(front == running, c.FrontMain);
      if (c.Step == Command) SendMessage(running, MsgCommand, 119, 0);
      if (c.Step == Raise) BringToForeground(running);
      if (c.Script[0] == "dialog") {
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(GetParentWindow(front), running);
      }
      EXPECT_EQ(IsWindow(running), c.Alive);
      FreeRemote(running);
    }
    EXPECT_EQ(copy.Requests(), c.Requests);
  }
  EXPECT_EQ(FindTopWindow(u"Darvo", u"Darvo"), nullptr) << "nothing listens on a fresh name";
}

// The test's own end of a connection to the copy served in this process:
// the request is answered while Qt's events are handled here.
std::string AskServed(const std::string& name, const std::string& request) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address;
  const socklen_t length = AbstractAddress(name, &address);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return "(none)";
  }
  const std::string line = request + "\n";
  std::string answer = "(no answer)";
  if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
    std::string got;
    const QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      char buffer[64];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n == 0) {
        answer = "(closed)";
        break;
      }
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      if (!got.empty() && got.back() == '\n') {
        answer = got.substr(0, got.size() - 1);
        break;
      }
    }
  }
  close(fd);
  return answer;
}

intptr_t Quiet(const Message*) { return 0; }

TEST_F(SingleInstanceTest, TheRunningCopySaysWhenItClosesAndTakesTheNameOverWhenFree) {
  const std::string name = UniqueName("served");
  ScopedEnv instance("DARVO_INSTANCE", name.c_str());
  // Another process holds the name when the main window is made.
  const int holder = ListenOn(name);
  ASSERT_GE(holder, 0);
  ASSERT_TRUE(RegisterWindowClass(nullptr, u"Darvo", Quiet, 101));
  Window* window = CreateTopWindow(nullptr, u"Darvo", u"Darvo");
  ASSERT_NE(window, nullptr);
  close(holder);
  // Taken over within a second or two, without anything else happening.
  const QDeadlineTimer deadline(5000);
  std::string answer;
  while (!deadline.hasExpired() && (answer = AskServed(name, "foreground")) == "(none)") {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_TRUE(answer == "none" || answer == "main") << answer;

  PostMessage(window, MsgCloseRequest, 0, 0);
  EXPECT_EQ(AskServed(name, "foreground"), "closing");
  EXPECT_EQ(AskServed(name, "message 12 119 0"), "closing");
  EXPECT_EQ(AskServed(name, "message 3 0 0"), "error");
  DestroyWindow(window);
  EXPECT_EQ(AskServed(name, "foreground"), "(none)") << "the name is free once the window is gone";

  Message message;
  PostQuit(0);
  while (GetMessage(&message) > 0) {
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FreeWindowHandles();
}

// The descriptors this process has open.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// The test's own end of a connection to the copy served in this process,
// with Qt's events handled while it waits.
class Peer {
 public:
  explicit Peer(const std::string& name) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
    sockaddr_un address;
    const socklen_t length = AbstractAddress(name, &address);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0;
  }
  ~Peer() { Close(); }
  bool Connected() const { return connected_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  // Sends all of bytes; false once the copy closed the connection.
  bool Send(std::string_view bytes) {
    const QDeadlineTimer deadline(5000);
    while (!bytes.empty() && !deadline.hasExpired()) {
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
      } else if (sent < 0 && errno == EAGAIN) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      } else {
        return false;
      }
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return bytes.empty();
  }
  // What the copy sent until its lines-th line end, followed by "(closed)"
  // when it closed the connection first.
  std::string Read(int lines) {
    std::string got;
    const QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && std::count(got.begin(), got.end(), '\n') < lines) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      char buffer[256];
      const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EAGAIN)) return got + "(closed)";
    }
    return got;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// The running copy's end of connections that come in pieces or misbehave:
// each request line is answered however the bytes arrive, a connection that
// piles up more than a kilobyte unread or unsent is closed, and whichever
// way a connection ends, its descriptor is closed with it.
TEST_F(SingleInstanceTest, TheRunningCopyClosesEachConnectionThatEndsOrMisbehaves) {
  const std::string name = UniqueName("peers");
  ScopedEnv instance("DARVO_INSTANCE", name.c_str());
  ASSERT_TRUE(RegisterWindowClass(nullptr, u"Darvo", Quiet, 101));
  Window* window = CreateTopWindow(nullptr, u"Darvo", u"Darvo");
  ASSERT_NE(window, nullptr);
  // Counted while nothing is connected: the copy's end of a connection closes
  // once the events after its peer went are handled.
  const int before = OpenDescriptors();

  const std::string request = "message 3 0 0\n";
  std::string flood;
  for (int i = 0; i < 100; ++i) flood += request;
  const struct {
    const char* What;
    std::vector<std::string> Writes;  // sent one after the other
    int Lines;                        // answer lines read then (none: not read)
    std::string Answers;
  } cases[] = {
      {"a request in pieces", {"mess", "age 3 0", " 0\n"}, 1, "error\n"},
      {"requests in one write", {"message 3 0 0\nraise now\r\n\n"}, 3, "error\nerror\nerror\n"},
      {"a kilobyte before the line end", {std::string(1024, 'x') + "\n", request}, 2, "error\nerror\n"},
      {"a line without end", {std::string(1025, 'x')}, 1, "(closed)"},
      {"gone without a line", {}, 0, ""},
      {"gone in the middle of a line", {"foreg"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Peer peer(name);
    ASSERT_TRUE(peer.Connected());
    for (const std::string& bytes : c.Writes) EXPECT_TRUE(peer.Send(bytes));
    if (c.Lines > 0) {
      EXPECT_EQ(peer.Read(c.Lines), c.Answers);
    }
    peer.Close();
    const QDeadlineTimer deadline(3000);
    while (OpenDescriptors() != before && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(OpenDescriptors(), before) << "the copy's end of the connection stays open";
  }

  {
    // Requests without end from a peer that never reads the answers: once
    // the kernel holds no more of them, the copy closes the connection.
    SCOPED_TRACE("a peer that never reads");
    Peer peer(name);
    ASSERT_TRUE(peer.Connected());
    bool open = true;
    for (int i = 0; i < 10000 && open; ++i) open = peer.Send(flood);
    EXPECT_FALSE(open) << "the copy kept a connection that never reads";
  }
  EXPECT_EQ(AskServed(name, "message 3 0 0"), "error") << "the copy still answers";

  DestroyWindow(window);
  EXPECT_EQ(AskServed(name, "foreground"), "(none)");
  Message message;
  PostQuit(0);
  while (GetMessage(&message) > 0) {
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  FreeWindowHandles();
}

}  // namespace
