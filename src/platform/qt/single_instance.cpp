// SPDX-License-Identifier: MIT
// One copy of the program per user, display and settings file: a local socket
// in Linux's abstract namespace stands for "the top-level window of class and
// title Darvo".
//   [X] the socket's name is made from the user, the display the windows show
//       on and the settings file (its canonical path), so copies on other
//       displays or with other settings files run side by side
//   [X] the running copy listens once its main window exists; a crash leaves
//       no stale socket (the kernel drops an abstract name with its process);
//       a copy that finds the name still held (by a copy that hangs or is
//       still ending) tries again each second and takes the name over once
//       it is free
//   [X] a second copy asks which of the first copy's windows is in front
//       (its main window, one of its dialogs, none), sends it a command or
//       asks it to come forward
//   [X] a copy that is closing answers "closing", and stops listening once
//       its main window is gone (its settings saved); a second copy gives the
//       running copy one second for each answer: one that does not answer, or
//       is closing, takes nothing over and the second copy opens its own
//       window (a closing copy is first given one more second to end, so that
//       the settings it saved are the ones read)
//   [X] an abstract socket has no file permissions, so each end checks the
//       other's credentials: the running copy closes, unread, a connection
//       from another user, and a second copy takes no answer from a socket
//       another user holds (it then starts as a copy of its own)
//   [X] the running copy takes only the requests a second start makes and the
//       close request (instance_request.h); no other message from outside
//       reaches the program, and a malformed or overlong request changes nothing
//   [X] coming forward takes the X focus (not only a request to the window manager)
//   [X] DARVO_INSTANCE names the socket (tests, separate reading profiles);
//       DARVO_INSTANCE_LOG names a file where the running copy notes each
//       request it answered
//   [X] --verbose (SetVerbose): a second start says on stderr that it handed
//       over to a running copy, or why it opens a window of its own beside one
#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/app.h"
#include "platform/qt/instance_request.h"
#include "platform/qt/window_widget.h"
#include "platform/sqlite/registry_store.h"
#include "platform/windows.h"

// The request lines spell these message numbers.
static_assert(MsgCommand == 12 && MsgCloseRequest == 1023);

// What a second start knows of the running copy it talks to.
struct RemoteCopy {
  int Fd;         // the connection, -1 once it ended
  QByteArray In;  // received, not yet taken as an answer
  pid_t Pid;
  QByteArray Front;  // the answer to "foreground" not yet handed to the program
  bool IndexOpened;
  bool CameForward;
  ~RemoteCopy() {
    if (Fd >= 0) close(Fd);
  }
};

namespace {

// The Index command, the one command a second start sends.
constexpr uint32_t IndexCommandId = 119;

// What a connection may hold unread or unsent before it is closed: a request
// line is short, and a peer that writes without end or never reads its
// answers is not another copy of the program.
constexpr qsizetype MaxPendingBytes = 1024;

// How many connections the kernel queues for the running copy before it
// takes them.
constexpr int ListenBacklog = 50;

// How long a second start waits for each answer of the running copy, and
// for a copy that said it is closing to end.
constexpr int AnswerWaitMs = 1000;
constexpr int EndWaitMs = 1000;

// How often a copy that found its name held tries to take it again.
constexpr int ListenAgainMs = 1000;

// A connection to the running copy, served by the event loop.
struct Connection {
  int Fd;
  QSocketNotifier* Readable;
  QSocketNotifier* Writable;  // enabled while answers wait for the kernel to take them
  QByteArray In;              // received, not yet a whole line
  QByteArray Out;             // answers not sent yet
};

bool Verbose = false;
int Listener = -1;
QSocketNotifier* ListenerNotifier = nullptr;
QList<Connection*> Connections;
QTimer* ListenAgain = nullptr;
QString ServedName;
QPointer<QWidget> ServedWidget;
Window* ServedWindow = nullptr;

void Say(const QString& text) {
  if (!Verbose) return;
  std::fprintf(stderr, "darvo: %s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

// An X display without its screen number ("unix:1.0" and ":1" are one server).
QString XDisplayName(QString display) {
  const int colon = display.lastIndexOf(QLatin1Char(':'));
  if (colon < 0) return display;
  QString host = display.left(colon);
  QString number = display.mid(colon + 1);
  const int dot = number.indexOf(QLatin1Char('.'));
  if (dot >= 0) number.truncate(dot);
  if (host == QLatin1String("unix")) host.clear();
  return host + QLatin1Char(':') + number;
}

// A Wayland display as the path of its socket ("wayland-0" lives in $XDG_RUNTIME_DIR).
QString WaylandDisplayName(const QString& display) {
  if (display.startsWith(QLatin1Char('/'))) return display;
  return qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
}

// The display this copy's windows show on: the X display under X, the
// Wayland socket under Wayland, and for any other platform $WAYLAND_DISPLAY
// or else $DISPLAY as set.
QString DisplayName() {
  const QString platform = QGuiApplication::platformName();
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (platform.startsWith(QLatin1String("wayland"))) {
    return QStringLiteral("wayland ") + WaylandDisplayName(wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland);
  }
  if (platform == QLatin1String("xcb") || wayland.isEmpty()) {
    return QStringLiteral("x11 ") + XDisplayName(qEnvironmentVariable("DISPLAY"));
  }
  return QStringLiteral("wayland ") + WaylandDisplayName(wayland);
}

// The settings file as the registry finds it, with links and dots resolved
// as far as it exists (a file not made yet has the canonical path of its
// nearest existing folder followed by the rest).
QString SettingsFileName() {
  const std::string path = RegistryFilePath();
  if (path.empty()) return QString();
  const QString absolute = QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
  QString existing = absolute;
  QString rest;
  while (!existing.isEmpty()) {
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (!canonical.isEmpty()) return QDir::cleanPath(canonical + rest);
    const int slash = existing.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) break;
    rest = existing.mid(slash) + rest;
    existing.truncate(slash);
  }
  return QDir::cleanPath(absolute);
}

void NoteRequest(const QByteArray& request, const QByteArray& answer) {
  const QByteArray path = qgetenv("DARVO_INSTANCE_LOG");
  if (path.isEmpty()) return;
  QFile file(QString::fromLocal8Bit(path));
  if (file.open(QIODevice::Append)) file.write(request + " -> " + answer + "\n");
}

// The user started the program again, so it may take the focus now: X
// refuses a focus request stamped with this copy's last event time, which is
// older than the focus change that put the other program in front.
void TakeFocus(QWidget* widget) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(widget->winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(connection);
}

// The process at the other end of a connected local socket when it runs as
// this user (its credentials as the kernel noted them when it connected),
// else 0.
pid_t PeerOfThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer ||
      peer.uid != geteuid())
    return 0;
  return peer.pid > 0 ? peer.pid : 0;
}

// The address of a socket in the abstract namespace: a zero byte, then the
// name, which is not zero-terminated; false when the name is too long.
bool AbstractAddress(const QString& name, sockaddr_un* address, socklen_t* length) {
  const QByteArray bytes = QFile::encodeName(name);
  *address = sockaddr_un{};
  if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address->sun_path) return false;
  address->sun_family = AF_UNIX;
  std::memcpy(address->sun_path + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<std::size_t>(bytes.size()));
  return true;
}

// True once the served copy will take no more requests: its main window is
// gone or about to close.
bool Closing() {
  return !ServedWindow || ServedWindow->Destroyed || !ServedWidget || CloseQueued(ServedWindow);
}

// Answers one request of another copy.
QByteArray Answer(InstanceRequest request) {
  if (request == InstanceRequest::Invalid) return "error";
  if (Closing()) return "closing";
  switch (request) {
    case InstanceRequest::Foreground: {
      QWidget* active = QApplication::activeWindow();
      if (!active) return "none";
      return active == ServedWidget.data() ? "main" : "dialog";
    }
    case InstanceRequest::IndexCommand:
      // Taken up by the message loop, so a dialog the message opens does not
      // keep the other copy waiting.
      PostMessage(ServedWindow, MsgCommand, IndexCommandId, 0);
      return "ok";
    case InstanceRequest::Close:
      PostMessage(ServedWindow, MsgCloseRequest, 0, 0);
      return "ok";
    case InstanceRequest::Raise: {
      QWidget* widget = ServedWidget.data();
      if (widget->isMinimized()) widget->showNormal();
      widget->raise();
      widget->activateWindow();
      TakeFocus(widget);
      return "ok";
    }
    case InstanceRequest::Invalid:
      break;
  }
  return "error";
}

// Closes a connection of another copy at once, whatever it left unread or unsent.
void Drop(Connection* connection) {
  Connections.removeOne(connection);
  // Deleted once the event loop is back: this may be one of their slots.
  for (QSocketNotifier* notifier : {connection->Readable, connection->Writable}) {
    notifier->setEnabled(false);
    notifier->deleteLater();
  }
  close(connection->Fd);
  delete connection;
}

// Hands the kernel what it takes of the answers not sent yet, and waits to be
// told when it takes more; false when the connection failed.
bool Flush(Connection* connection) {
  while (!connection->Out.isEmpty()) {
    const ssize_t sent = send(connection->Fd, connection->Out.constData(),
                              static_cast<std::size_t>(connection->Out.size()), MSG_NOSIGNAL);
    if (sent > 0) {
      connection->Out.remove(0, sent);
    } else if (sent < 0 && errno == EAGAIN) {
      break;
    } else if (sent == 0 || errno != EINTR) {
      return false;
    }
  }
  connection->Writable->setEnabled(!connection->Out.isEmpty());
  return true;
}

// Reads what a connection sent and answers its complete request lines. It is
// closed when the other end goes (a line it did not end is dropped), and when
// it piles up more than a request's worth of unread or unsent bytes: a read
// never takes more than one byte past that.
void AnswerRequests(Connection* connection) {
  char buffer[MaxPendingBytes + 1];
  const ssize_t got =
      recv(connection->Fd, buffer, static_cast<std::size_t>(MaxPendingBytes + 1 - connection->In.size()), 0);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (got <= 0) {
    Drop(connection);
    return;
  }
  connection->In.append(buffer, got);
  qsizetype end;
  while ((end = connection->In.indexOf('\n')) >= 0) {
    const QByteArray line = connection->In.left(end + 1);
    connection->In.remove(0, end + 1);
    const QByteArray answer = Answer(ParseInstanceRequest(std::string_view(line.constData(), line.size())));
    NoteRequest(line.left(MaxInstanceRequestLength).trimmed(), answer);
    connection->Out += answer + "\n";
  }
  if (!Flush(connection) || connection->In.size() > MaxPendingBytes || connection->Out.size() > MaxPendingBytes)
    Drop(connection);
}

void TakeConnections() {
  for (;;) {
    const int fd = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN) {
        // Out of descriptors or memory: the connection waits in the queue, and
        // is taken a second later rather than tried again without end now.
        QSocketNotifier* notifier = ListenerNotifier;
        notifier->setEnabled(false);
        QTimer::singleShot(ListenAgainMs, notifier, [notifier]() {
          if (notifier == ListenerNotifier) notifier->setEnabled(true);
        });
      }
      return;
    }
    if (!PeerOfThisUser(fd)) {
      NoteRequest("(a connection of another user)", "closed");
      close(fd);
      continue;
    }
    auto* connection = new Connection{fd, new QSocketNotifier(fd, QSocketNotifier::Read, qApp),
                                      new QSocketNotifier(fd, QSocketNotifier::Write, qApp), {}, {}};
    connection->Writable->setEnabled(false);
    QObject::connect(connection->Readable, &QSocketNotifier::activated, connection->Readable,
                     [connection]() { AnswerRequests(connection); });
    QObject::connect(connection->Writable, &QSocketNotifier::activated, connection->Writable, [connection]() {
      if (!Flush(connection)) Drop(connection);
    });
    Connections.append(connection);
  }
}

void StopListening() {
  if (Listener < 0) return;
  ListenerNotifier->setEnabled(false);
  ListenerNotifier->deleteLater();
  ListenerNotifier = nullptr;
  close(Listener);
  Listener = -1;
}

// Takes the name, or, while another process holds it (a copy that hangs or
// has not ended yet, or one started at the same moment), tries again each
// second until it is free.
void Listen() {
  sockaddr_un address;
  socklen_t length;
  if (!AbstractAddress(ServedName, &address, &length)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, ListenBacklog) == 0) {
    Listener = fd;
    ListenerNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(ListenerNotifier, &QSocketNotifier::activated, ListenerNotifier, TakeConnections);
    if (ListenAgain) ListenAgain->stop();
    return;
  }
  const int error = errno;
  close(fd);
  if (error != EADDRINUSE) return;
  if (!ListenAgain) {
    ListenAgain = new QTimer(qApp);
    ListenAgain->setInterval(ListenAgainMs);
    QObject::connect(ListenAgain, &QTimer::timeout, []() {
      if (Listener < 0 && !Closing()) Listen();
    });
  }
  if (!ListenAgain->isActive()) {
    Say(QStringLiteral("another process still answers as the running copy; this copy takes its place once it ends"));
    ListenAgain->start();
  }
}

// Waits until fd is ready for events (or its connection ended); false when
// the deadline passed first.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd one{fd, events, 0};
    const int ready = poll(&one, 1, static_cast<int>(deadline.remainingTime()));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Connects to the running copy within a second; -1 when nothing listens on
// the name or the copy takes no connection in that time.
int ConnectTo(const QString& name) {
  sockaddr_un address;
  socklen_t length;
  if (!AbstractAddress(name, &address, &length)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  const QDeadlineTimer deadline(AnswerWaitMs);
  for (;;) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    if (errno == EINTR) continue;
    // EAGAIN: the copy's queue of connections is full (it hangs, or many
    // starts came at once); tried again shortly.
    if (errno != EAGAIN || deadline.hasExpired()) break;
    poll(nullptr, 0, 10);
  }
  close(fd);
  return -1;
}

void Disconnect(RemoteCopy* copy) {
  if (copy->Fd >= 0) close(copy->Fd);
  copy->Fd = -1;
}

// Adds what the running copy sent to its input (shorter than MaxPendingBytes
// before, never longer after); false when the connection ended or failed, and
// is closed.
bool Receive(RemoteCopy* copy) {
  char buffer[MaxPendingBytes];
  for (;;) {
    const ssize_t got = recv(copy->Fd, buffer, static_cast<std::size_t>(MaxPendingBytes - copy->In.size()), 0);
    if (got > 0) {
      copy->In.append(buffer, got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return true;
    Disconnect(copy);
    return false;
  }
}

// Sends one request and waits up to a second for its answer line. Empty when
// none came: the copy hangs, or it ended or closed the connection. An answer
// that fills MaxPendingBytes without a line end is taken as it stands, and
// refused (no copy answers so).
QByteArray Ask(RemoteCopy* copy, const QByteArray& request) {
  if (copy->Fd < 0) return QByteArray();
  const QDeadlineTimer deadline(AnswerWaitMs);
  const QByteArray line = request + "\n";
  qsizetype sent = 0;
  while (sent < line.size()) {
    const ssize_t n =
        send(copy->Fd, line.constData() + sent, static_cast<std::size_t>(line.size() - sent), MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
    } else if (n < 0 && errno == EAGAIN) {
      if (!WaitFor(copy->Fd, POLLOUT, deadline)) return QByteArray();
    } else if (n == 0 || errno != EINTR) {
      Disconnect(copy);
      return QByteArray();
    }
  }
  qsizetype end;
  while ((end = copy->In.indexOf('\n')) < 0 && copy->In.size() < MaxPendingBytes) {
    if (!WaitFor(copy->Fd, POLLIN, deadline) || !Receive(copy)) return QByteArray();
  }
  if (end < 0) end = copy->In.size();
  const QByteArray answer = copy->In.left(end).trimmed();
  copy->In.remove(0, end + 1);
  return answer;
}

// Why a copy is no partner for this start, on stderr with --verbose; a
// closing copy is first given a second to end.
void GiveUp(RemoteCopy* copy, const QByteArray& answer) {
  const QString who = QStringLiteral("the running copy (process %1)").arg(copy->Pid);
  if (answer == "closing") {
    const QDeadlineTimer deadline(EndWaitMs);
    while (copy->Fd >= 0 && WaitFor(copy->Fd, POLLIN, deadline)) {
      copy->In.clear();
      Receive(copy);
    }
    Say(who + QStringLiteral(" is closing; this start opens its own window"));
  } else if (answer.isEmpty() && copy->Fd >= 0) {
    Say(who + QStringLiteral(" did not answer within a second; this start opens its own window"));
  } else {
    Say(who + QStringLiteral(" ended or refused the request; this start opens its own window"));
  }
  Disconnect(copy);
}

// Sends a request to the running copy; a copy that does not answer as one
// that goes on would is given up and its window counts as gone.
QByteArray Request(Window* remote, const QByteArray& request) {
  RemoteCopy* copy = remote->Remote;
  const QByteArray answer = Ask(copy, request);
  if (answer == "ok" || answer == "main" || answer == "dialog" || answer == "none") return answer;
  GiveUp(copy, answer);
  remote->Destroyed = true;
  return QByteArray();
}

}  // namespace

void SetVerbose(bool verbose) {
  Verbose = verbose;
}

QString InstanceName() {
  const QByteArray name = qgetenv("DARVO_INSTANCE");
  if (!name.isEmpty()) return QString::fromLocal8Bit(name);
  const QString user = QString::number(getuid());
  const QByteArray key = (user + QLatin1Char('\n') + DisplayName() + QLatin1Char('\n') + SettingsFileName()).toUtf8();
  const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
  return QStringLiteral("darvo-%1-%2").arg(user, QString::fromLatin1(hash));
}

void ServeInstance(Window* mainWindow) {
  ServedWindow = mainWindow;
  ServedWidget = OwnerWidget(mainWindow);
  if (Listener >= 0) return;
  ServedName = InstanceName();
  Listen();
}

void StopServing(Window* window) {
  if (!window || window != ServedWindow) return;
  if (ListenAgain) ListenAgain->stop();
  // The name is free for the next start at once, and a second start waiting
  // for an answer learns that this copy is gone.
  StopListening();
  while (!Connections.isEmpty()) Drop(Connections.first());
  ServedWindow = nullptr;
  ServedWidget = nullptr;
}

Window* ConnectToRunningCopy() {
  Say(QStringLiteral("looking for a running copy (%1)")
          .arg(qEnvironmentVariableIsEmpty("DARVO_INSTANCE")
                   ? QStringLiteral("display %1, settings %2").arg(DisplayName(), SettingsFileName())
                   : QStringLiteral("DARVO_INSTANCE=%1").arg(InstanceName())));
  const int fd = ConnectTo(InstanceName());
  if (fd < 0) return nullptr;
  // A socket of that name held by another user is no copy of ours: this copy
  // starts by itself rather than leave it to a stranger's answers.
  const pid_t pid = PeerOfThisUser(fd);
  if (!pid) {
    Say(QStringLiteral("another user holds the running copy's socket; this start opens its own window"));
    close(fd);
    return nullptr;
  }
  auto* copy = new RemoteCopy{fd, QByteArray(), pid, QByteArray(), false, false};
  copy->Front = Ask(copy, "foreground");
  if (copy->Front != "main" && copy->Front != "dialog" && copy->Front != "none") {
    GiveUp(copy, copy->Front);
    delete copy;
    return nullptr;
  }
  Window* remote = AdoptWidget(nullptr, WindowKind::Remote, nullptr);
  remote->ClassName = QStringLiteral("Darvo");
  remote->Title = QStringLiteral("Darvo");
  remote->Remote = copy;
  return remote;
}

Window* RemoteForegroundWindow(Window* remoteMain) {
  RemoteCopy* copy = remoteMain->Remote;
  if (!copy) return nullptr;
  QByteArray answer;
  std::swap(answer, copy->Front);
  if (answer.isEmpty()) answer = Request(remoteMain, "foreground");
  if (answer == "main") return remoteMain;
  if (answer != "dialog") return nullptr;
  Window* dialog = AdoptWidget(nullptr, WindowKind::Remote, nullptr);
  dialog->RemoteDialog = true;
  dialog->RemoteParent = remoteMain;
  return dialog;
}

intptr_t SendRemoteMessage(Window* remote, uint32_t kind, uint32_t word, intptr_t extra) {
  while (remote && remote->RemoteDialog) remote = remote->RemoteParent;
  if (!remote || remote->Destroyed) return 0;
  const QByteArray request = "message " + QByteArray::number(kind) + ' ' + QByteArray::number(word) + ' ' +
                             QByteArray::number(static_cast<qlonglong>(extra));
  if (Request(remote, request) == "ok" && kind == MsgCommand && word == IndexCommandId) {
    remote->Remote->IndexOpened = true;
  }
  return 0;
}

void RaiseRemote(Window* remote) {
  while (remote && remote->RemoteDialog) remote = remote->RemoteParent;
  if (!remote || remote->Destroyed) return;
  if (Request(remote, "raise") == "ok") remote->Remote->CameForward = true;
}

void FreeRemote(Window* remote) {
  RemoteCopy* copy = remote->Remote;
  if (!copy) return;
  if (!remote->Destroyed) {
    Say(QStringLiteral("handed over to a running copy (process %1), which %2")
            .arg(copy->Pid)
            .arg(copy->IndexOpened   ? QStringLiteral("opens its index")
                 : copy->CameForward ? QStringLiteral("comes to the front")
                                     : QStringLiteral("stays as it is: one of its dialogs is in front")));
  }
  delete copy;
  remote->Remote = nullptr;
  remote->Destroyed = true;
}
