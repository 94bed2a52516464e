// SPDX-License-Identifier: MIT
// One copy of the program per user: a local socket in Linux's abstract
// namespace stands for "the top-level window of class and title Darvo".
//   [X] the running copy listens once its main window exists; a crash leaves
//       no stale socket, and a second listener is refused
//   [X] a second copy asks which of the first copy's windows is in front
//       (its main window, one of its dialogs, none), sends it a command or
//       asks it to come forward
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
#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/qt/instance_request.h"
#include "platform/qt/window_widget.h"
#include "platform/windows.h"

// The request lines spell these message numbers.
static_assert(MsgCommand == 12 && MsgCloseRequest == 1023);

namespace {

// The Index command, the one command a second start sends.
constexpr uint32_t IndexCommandId = 119;

// What a connection may hold unread or unsent before it is closed: a request
// line is short, and a peer that writes without end or never reads its
// answers is not another copy of the program.
constexpr qint64 MaxPendingBytes = 1024;

QLocalServer* Server = nullptr;
QPointer<QWidget> ServedWidget;
Window* ServedWindow = nullptr;

QString InstanceName() {
  const QByteArray name = qgetenv("DARVO_INSTANCE");
  if (!name.isEmpty()) return QString::fromLocal8Bit(name);
  return QStringLiteral("darvo-instance-%1").arg(getuid());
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

// True when the process at the other end of a connected local socket runs
// as this user (its credentials as the kernel noted them when it connected).
bool PeerIsThisUser(QLocalSocket* socket) {
  const qintptr descriptor = socket->socketDescriptor();
  if (descriptor < 0) return false;
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
      length != sizeof peer)
    return false;
  return peer.uid == geteuid();
}

// Answers one request of another copy.
QByteArray Answer(InstanceRequest request) {
  switch (request) {
    case InstanceRequest::Foreground: {
      QWidget* active = QApplication::activeWindow();
      if (!active) return "none";
      return active == ServedWidget.data() ? "main" : "dialog";
    }
    case InstanceRequest::IndexCommand:
    case InstanceRequest::Close:
      if (!ServedWindow || ServedWindow->Destroyed) return "error";
      // Taken up by the message loop, so a dialog the message opens does not
      // keep the other copy waiting.
      if (request == InstanceRequest::IndexCommand) {
        PostMessage(ServedWindow, MsgCommand, IndexCommandId, 0);
      } else {
        PostMessage(ServedWindow, MsgCloseRequest, 0, 0);
      }
      return "ok";
    case InstanceRequest::Raise: {
      if (!ServedWidget) return "error";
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

QByteArray Ask(Window* remote, const QByteArray& request) {
  QLocalSocket* socket = remote->Connection;
  if (!socket || socket->state() != QLocalSocket::ConnectedState) return QByteArray();
  socket->write(request + "\n");
  if (!socket->waitForBytesWritten(2000)) return QByteArray();
  while (!socket->canReadLine()) {
    if (!socket->waitForReadyRead(3000)) return QByteArray();
  }
  return socket->readLine().trimmed();
}

}  // namespace

void ServeInstance(Window* mainWindow) {
  ServedWindow = mainWindow;
  ServedWidget = OwnerWidget(mainWindow);
  if (Server) return;
  Server = new QLocalServer(qApp);
  Server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  if (!Server->listen(InstanceName())) return;  // another copy got there first
  QObject::connect(Server, &QLocalServer::newConnection, []() {
    while (QLocalSocket* socket = Server->nextPendingConnection()) {
      if (!PeerIsThisUser(socket)) {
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
  });
}

Window* ConnectToRunningCopy() {
  auto* socket = new QLocalSocket();
  socket->setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket->connectToServer(InstanceName());
  // A socket of that name held by another user is no copy of ours: this copy
  // starts by itself rather than leave it to a stranger's answers.
  if (!socket->waitForConnected(1000) || !PeerIsThisUser(socket)) {
    delete socket;
    return nullptr;
  }
  Window* remote = AdoptWidget(nullptr, WindowKind::Remote, nullptr);
  remote->ClassName = QStringLiteral("Darvo");
  remote->Title = QStringLiteral("Darvo");
  remote->Connection = socket;
  return remote;
}

Window* RemoteForegroundWindow(Window* remoteMain) {
  const QByteArray answer = Ask(remoteMain, "foreground");
  if (answer == "main") return remoteMain;
  if (answer != "dialog") return nullptr;
  Window* dialog = AdoptWidget(nullptr, WindowKind::Remote, nullptr);
  dialog->RemoteDialog = true;
  dialog->RemoteParent = remoteMain;
  return dialog;
}

intptr_t SendRemoteMessage(Window* remote, uint32_t kind, uint32_t word, intptr_t extra) {
  while (remote && remote->RemoteDialog) remote = remote->RemoteParent;
  if (!remote) return 0;
  Ask(remote, "message " + QByteArray::number(kind) + ' ' + QByteArray::number(word) + ' ' +
                  QByteArray::number(static_cast<qlonglong>(extra)));
  return 0;
}

void RaiseRemote(Window* remote) {
  while (remote && remote->RemoteDialog) remote = remote->RemoteParent;
  if (remote) Ask(remote, "raise");
}

void FreeRemote(Window* remote) {
  delete remote->Connection;
  remote->Connection = nullptr;
}
