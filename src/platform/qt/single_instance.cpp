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
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdio>
#include <utility>
#include <sys/socket.h>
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
  QLocalSocket* Socket;
  pid_t Pid;
  QByteArray Front;  // the answer to "foreground" not yet handed to the program
  bool IndexOpened;
  bool CameForward;
};

namespace {

// The Index command, the one command a second start sends.
constexpr uint32_t IndexCommandId = 119;

// What a connection may hold unread or unsent before it is closed: a request
// line is short, and a peer that writes without end or never reads its
// answers is not another copy of the program.
constexpr qint64 MaxPendingBytes = 1024;

// How long a second start waits for each answer of the running copy, and
// for a copy that said it is closing to end.
constexpr int AnswerWaitMs = 1000;
constexpr int EndWaitMs = 1000;

// How often a copy that found its name held tries to take it again.
constexpr int ListenAgainMs = 1000;

bool Verbose = false;
QLocalServer* Server = nullptr;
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
pid_t PeerOfThisUser(QLocalSocket* socket) {
  const qintptr descriptor = socket->socketDescriptor();
  if (descriptor < 0) return 0;
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
      length != sizeof peer || peer.uid != geteuid())
    return 0;
  return peer.pid > 0 ? peer.pid : 0;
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

// Answers the complete request lines a connection has sent. A connection that
// piles up more than a request's worth of unread or unsent bytes is closed.
void AnswerRequests(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    const QByteArray line = socket->readLine();
    const QByteArray answer = Answer(ParseInstanceRequest(std::string_view(line.constData(), line.size())));
    NoteRequest(line.left(MaxInstanceRequestLength).trimmed(), answer);
    socket->write(answer + "\n");
    socket->flush();
  }
  if (socket->bytesAvailable() > MaxPendingBytes || socket->bytesToWrite() > MaxPendingBytes) socket->abort();
}

void TakeConnections() {
  while (QLocalSocket* socket = Server->nextPendingConnection()) {
    if (!PeerOfThisUser(socket)) {
      NoteRequest("(a connection of another user)", "closed");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Bounded, so a peer that never ends its line cannot fill the memory.
    socket->setReadBufferSize(MaxPendingBytes + 1);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket]() { AnswerRequests(socket); });
    // Lines that came with the connection itself.
    if (socket->bytesAvailable() > 0) AnswerRequests(socket);
  }
}

// Takes the name, or, while another process holds it (a copy that hangs or
// has not ended yet, or one started at the same moment), tries again each
// second until it is free.
void Listen() {
  if (Server->listen(ServedName)) {
    if (ListenAgain) ListenAgain->stop();
    return;
  }
  if (Server->serverError() != QAbstractSocket::AddressInUseError) return;
  if (!ListenAgain) {
    ListenAgain = new QTimer(qApp);
    ListenAgain->setInterval(ListenAgainMs);
    QObject::connect(ListenAgain, &QTimer::timeout, []() {
      if (Server && !Server->isListening() && !Closing()) Listen();
    });
  }
  if (!ListenAgain->isActive()) {
    Say(QStringLiteral("another process still answers as the running copy; this copy takes its place once it ends"));
    ListenAgain->start();
  }
}

// Sends one request and waits up to a second for its answer line. Empty when
// none came: the copy hangs, or it ended or closed the connection.
QByteArray Ask(QLocalSocket* socket, const QByteArray& request) {
  if (!socket || socket->state() != QLocalSocket::ConnectedState) return QByteArray();
  const QDeadlineTimer deadline(AnswerWaitMs);
  socket->write(request + "\n");
  if (!socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return QByteArray();
  while (!socket->canReadLine()) {
    if (deadline.hasExpired() || socket->state() != QLocalSocket::ConnectedState ||
        !socket->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      return QByteArray();
  }
  return socket->readLine(MaxPendingBytes).trimmed();
}

// Why a copy is no partner for this start, on stderr with --verbose; a
// closing copy is first given a second to end.
void GiveUp(QLocalSocket* socket, pid_t pid, const QByteArray& answer) {
  const QString who = QStringLiteral("the running copy (process %1)").arg(pid);
  if (answer == "closing") {
    if (socket->state() == QLocalSocket::ConnectedState) socket->waitForDisconnected(EndWaitMs);
    Say(who + QStringLiteral(" is closing; this start opens its own window"));
  } else if (answer.isEmpty() && socket->state() == QLocalSocket::ConnectedState) {
    Say(who + QStringLiteral(" did not answer within a second; this start opens its own window"));
  } else {
    Say(who + QStringLiteral(" ended or refused the request; this start opens its own window"));
  }
  socket->abort();
}

// Sends a request to the running copy; a copy that does not answer as one
// that goes on would is given up and its window counts as gone.
QByteArray Request(Window* remote, const QByteArray& request) {
  RemoteCopy* copy = remote->Remote;
  const QByteArray answer = Ask(copy->Socket, request);
  if (answer == "ok" || answer == "main" || answer == "dialog" || answer == "none") return answer;
  GiveUp(copy->Socket, copy->Pid, answer);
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
  if (!Server) {
    Server = new QLocalServer(qApp);
    Server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    QObject::connect(Server, &QLocalServer::newConnection, TakeConnections);
  }
  if (Server->isListening()) return;
  ServedName = InstanceName();
  Listen();
}

void StopServing(Window* window) {
  if (!window || window != ServedWindow || !Server) return;
  if (ListenAgain) ListenAgain->stop();
  // The name is free for the next start at once, and a second start waiting
  // for an answer learns that this copy is gone.
  Server->close();
  for (QLocalSocket* socket : Server->findChildren<QLocalSocket*>()) socket->abort();
  ServedWindow = nullptr;
  ServedWidget = nullptr;
}

Window* ConnectToRunningCopy() {
  Say(QStringLiteral("looking for a running copy (%1)")
          .arg(qEnvironmentVariableIsEmpty("DARVO_INSTANCE")
                   ? QStringLiteral("display %1, settings %2").arg(DisplayName(), SettingsFileName())
                   : QStringLiteral("DARVO_INSTANCE=%1").arg(InstanceName())));
  auto* socket = new QLocalSocket();
  socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket->setReadBufferSize(MaxPendingBytes);
  socket->connectToServer(InstanceName());
  if (!socket->waitForConnected(AnswerWaitMs)) {
    delete socket;
    return nullptr;
  }
  // A socket of that name held by another user is no copy of ours: this copy
  // starts by itself rather than leave it to a stranger's answers.
  const pid_t pid = PeerOfThisUser(socket);
  if (!pid) {
    Say(QStringLiteral("another user holds the running copy's socket; this start opens its own window"));
    delete socket;
    return nullptr;
  }
  const QByteArray front = Ask(socket, "foreground");
  if (front != "main" && front != "dialog" && front != "none") {
    GiveUp(socket, pid, front);
    delete socket;
    return nullptr;
  }
  Window* remote = AdoptWidget(nullptr, WindowKind::Remote, nullptr);
  remote->ClassName = QStringLiteral("Darvo");
  remote->Title = QStringLiteral("Darvo");
  remote->Remote = new RemoteCopy{socket, pid, front, false, false};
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
  delete copy->Socket;
  delete copy;
  remote->Remote = nullptr;
  remote->Destroyed = true;
}
