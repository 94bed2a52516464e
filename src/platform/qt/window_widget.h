// SPDX-License-Identifier: MIT
// The Qt side of a Window handle, shared by the Qt platform files (windows,
// controls, menus, dialogs, message boxes).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/accessibility.h"
#include "platform/handles.h"
#include "platform/windows.h"

class QKeyEvent;
class QPainter;
struct RemoteCopy;

enum class WindowKind {
  Top,      // a top-level window of a registered class, with a retained image
  Control,  // a child control (scroll bar, dialog control)
  Bar,      // the menu bar or command bar
  Dialog,   // a dialog
  Remote,   // a window of another running copy of the program
};

struct Window {
  WindowKind Kind;
  QPointer<QWidget> Widget;
  WindowHandler Handler;
  QString ClassName;
  QString Title;
  bool Destroyed;
  // Top windows: the retained image the program draws into, its surface
  // (shared by every GetWindowSurface and BeginRepaint), and whether the image
  // must be drawn afresh.
  QImage Image;
  Surface* ImageSurface;
  int SurfaceUsers;
  bool NeedsPaint;
  bool NeedsErase;  // dialogs: MsgEraseBackground comes before the next MsgPaint
  QSize LastSize;  // the client size last announced with MsgSize
  // Top windows: where assistive technology reads the texts the program draws.
  AccessibleTextSource TextSource;
  // Dialogs: the area that holds the controls (the client area), above the
  // row of OK and Cancel buttons.
  QPointer<QWidget> Client;
  // Remote windows: which of the other copy's windows this stands for, and
  // (for its main window) the conversation with that copy. A remote window is
  // Destroyed once that copy is found closing or stops answering.
  bool RemoteDialog;
  Window* RemoteParent;
  RemoteCopy* Remote;
};

// The QWidget that stands for a window handle, or nullptr for none.
QWidget* OwnerWidget(Window* window);

// The handle of a widget made through the platform, or nullptr.
Window* WindowOfWidget(QWidget* widget);

// Makes a handle for a widget (the handle lives until DestroyWindow or the
// widget's end); handler may be nullptr.
Window* AdoptWidget(QWidget* widget, WindowKind kind, WindowHandler handler);

// Calls a window's handler with a message at once (0 when it has none or is gone).
intptr_t DeliverMessage(Window* window, uint32_t kind, uint32_t word, intptr_t extra, Window* control);

// The program's key code (KeyCode) of a Qt key, or 0 for a key it has none for.
uint32_t KeyCodeOf(int key);
// The KeyModifier bits of a key stroke whose KeyCode is code.
uint32_t KeyModifiersOf(const QKeyEvent* event, uint32_t code);

// A white retained image of a logical size at a device pixel ratio: the
// program draws in logical pixels, text and lines land at the ratio's resolution.
QImage NewRetainedImage(const QSize& size, qreal ratio);
// Copies the part of a retained image under area (logical pixels) to painter.
void DrawRetained(QPainter& painter, const QRect& area, const QImage& image);
// The icon resource id (an XPM picture) as an icon; a null icon when there is none.
QIcon IconResource(uint16_t id);

// Gives a dialog's client area a retained image the program draws into
// (dialogs.cpp): sets the dialog's Image and ImageSurface.
void MakeDialogImage(Window* dialog);

// The live top windows of this process, in order of creation.
QList<Window*> TopWindows();

// Closes the program as a desktop session end asks: modal dialogs are closed
// and every top window is asked to close (MsgClose) from the message loop.
void RequestSessionClose();

// Under DARVO_STARTUP_TRACE, until the first paint: "phase NAME NS" on stderr
// (NS on CLOCK_REALTIME, as the first paint's own line), for bench/startup.
void TraceStartupPhase(const char* name);

// True once the desktop session asked the program to close.
bool SessionClosing();

// True when the window is about to close: a close request for it waits in
// the message queue, or the desktop session is ending.
bool CloseQueued(Window* window);

// Frees every handle left at the end of the program.
void FreeWindowHandles();

// Assistive technology (accessibility.cpp): the window's image has reached
// the screen; when assistive technology listens, the texts of its areas that
// changed are announced.
void AccessibleTextShown(Window* window);
// Announces (TextUpdated) the texts of window's areas that changed since they
// were last announced or registered; returns how many areas changed.
int AnnounceTextChanges(Window* window);

// Single instance (single_instance.cpp): starts answering other copies for
// the main window, and stops once it is destroyed (any other window: nothing);
// a window of the other copy, or nullptr when none runs or it does not answer.
// InstanceName is the socket's name: $DARVO_INSTANCE, or one made from the
// user, the display and the settings file.
QString InstanceName();
void ServeInstance(Window* mainWindow);
void StopServing(Window* window);
Window* ConnectToRunningCopy();
Window* RemoteForegroundWindow(Window* remoteMain);
intptr_t SendRemoteMessage(Window* remote, uint32_t kind, uint32_t word, intptr_t extra);
void RaiseRemote(Window* remote);
void FreeRemote(Window* remote);
