// SPDX-License-Identifier: MIT
// The Qt platform's assistive technology support.
//   [X] names of windows and controls given by the program
//   [X] the text areas the program draws into a window's image: one read-only
//       text child of the window each (role EditableText, read-only, several
//       lines), its text read from the program whenever asked
//   [X] a changed text is announced (TextUpdated) once it reaches the screen
//   [ ] caret, selection and the places of single characters (the areas are
//       read, not edited)
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/accessibility.h"
#include "platform/qt/qt_util.h"
#include "platform/qt/window_widget.h"

namespace {

// One text area of a window: the object assistive technology knows it by.
class TextArea : public QObject {
 public:
  TextArea(QWidget* owner, Window* window, int index) : QObject(owner), Owner(window), Index(index) {}
  Window* Owner;
  int Index;
  QString Announced;  // the text last announced, to tell what changed
};

QHash<Window*, QList<QPointer<TextArea>>>& Areas() {
  static QHash<Window*, QList<QPointer<TextArea>>> areas;
  return areas;
}

bool Readable(Window* window) {
  return window && !window->Destroyed && window->TextSource && OwnerWidget(window);
}

// Asks the program for an area's text and place; an empty text for none.
QString ReadArea(Window* window, int index, AccessibleArea* area) {
  *area = AccessibleArea{nullptr, Rect{0, 0, 0, 0}};
  if (!Readable(window)) return QString();
  std::vector<char16_t> buffer(2048);
  int32_t length = window->TextSource(window, index, area, buffer.data(), static_cast<int32_t>(buffer.size()));
  if (length < 0) return QString();
  if (length >= static_cast<int32_t>(buffer.size())) {
    buffer.resize(static_cast<size_t>(length) + 1);
    length = window->TextSource(window, index, area, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (length < 0) return QString();
  }
  const qsizetype units = std::min<qsizetype>(length, static_cast<qsizetype>(buffer.size()) - 1);
  return QString::fromUtf16(buffer.data(), units);
}

int AreaCount(Window* window) {
  if (!Readable(window)) return 0;
  return std::max(0, static_cast<int>(window->TextSource(window, -1, nullptr, nullptr, 0)));
}

// Makes or drops area objects until there is one per area of the program's.
const QList<QPointer<TextArea>>& SyncAreas(Window* window) {
  QList<QPointer<TextArea>>& list = Areas()[window];
  list.removeAll(nullptr);
  const int count = AreaCount(window);
  while (list.size() > count) delete list.takeLast().data();
  QWidget* widget = OwnerWidget(window);
  while (widget && list.size() < count) list.append(new TextArea(widget, window, static_cast<int>(list.size())));
  return list;
}

class TextAreaAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
 public:
  explicit TextAreaAccessible(TextArea* area) : area_(area) {}

  bool isValid() const override { return area_ && Readable(area_->Owner); }
  QObject* object() const override { return area_; }
  QWindow* window() const override {
    QWidget* widget = Widget();
    return widget ? widget->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    QWidget* widget = Widget();
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    AccessibleArea area;
    const QString shown = Read(&area);
    if (kind == QAccessible::Name) return FromU16(area.Name);
    if (kind == QAccessible::Value) return shown;
    return QString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    AccessibleArea area;
    Read(&area);
    QWidget* widget = Widget();
    const QRect place(area.Place.Left, area.Place.Top, area.Place.Right - area.Place.Left,
                      area.Place.Bottom - area.Place.Top);
    if (!widget || place.isEmpty()) return QRect();
    return QRect(widget->mapToGlobal(place.topLeft()), place.size());
  }
  QAccessible::Role role() const override { return QAccessible::EditableText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    s.multiLine = true;
    s.invisible = rect().isEmpty();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
  }

  // QAccessibleTextInterface: the text read, no caret and no selection.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    AccessibleArea area;
    const QString shown = Read(&area);
    start = std::clamp(start, 0, static_cast<int>(shown.size()));
    end = std::clamp(end, start, static_cast<int>(shown.size()));
    return shown.mid(start, end - start);
  }
  int characterCount() const override {
    AccessibleArea area;
    return static_cast<int>(Read(&area).size());
  }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return QString();
  }

 private:
  QWidget* Widget() const { return area_ ? OwnerWidget(area_->Owner) : nullptr; }
  QString Read(AccessibleArea* area) const {
    if (!isValid()) {
      *area = AccessibleArea{nullptr, Rect{0, 0, 0, 0}};
      return QString();
    }
    return ReadArea(area_->Owner, area_->Index, area);
  }

  QPointer<TextArea> area_;
};

// A top window with text areas: they come first among its children.
class TopWindowAccessible : public QAccessibleWidget {
 public:
  TopWindowAccessible(QWidget* widget, Window* window)
      : QAccessibleWidget(widget, QAccessible::Window), window_(window) {}

  int childCount() const override { return Count() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    const QList<QPointer<TextArea>>& areas = SyncAreas(window_);
    if (index < 0) return nullptr;
    if (index < areas.size()) return QAccessible::queryAccessibleInterface(areas[index].data());
    return QAccessibleWidget::child(index - static_cast<int>(areas.size()));
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QList<QPointer<TextArea>>& areas = SyncAreas(window_);
    if (!child) return -1;
    for (int i = 0; i < areas.size(); ++i) {
      if (areas[i] && child->object() == areas[i].data()) return i;
    }
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : index + static_cast<int>(areas.size());
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (const QPointer<TextArea>& area : SyncAreas(window_)) {
      QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(area.data());
      if (inner && inner->rect().contains(x, y)) return inner;
    }
    return QAccessibleWidget::childAt(x, y);
  }

 private:
  int Count() const { return static_cast<int>(SyncAreas(window_).size()); }
  Window* window_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  if (auto* area = dynamic_cast<TextArea*>(object)) return new TextAreaAccessible(area);
  auto* widget = qobject_cast<QWidget*>(object);
  Window* window = widget ? WindowOfWidget(widget) : nullptr;
  if (window && window->Kind == WindowKind::Top && window->TextSource) return new TopWindowAccessible(widget, window);
  return nullptr;
}

void InstallFactoryOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace

void SetAccessibleTextSource(Window* window, AccessibleTextSource source) {
  if (!window || window->Destroyed || window->Kind != WindowKind::Top) return;
  InstallFactoryOnce();
  window->TextSource = source;
  // The areas' texts are announced as new once they are first shown.
  SyncAreas(window);
}

void SetAccessibleName(Window* window, const char16_t* name) {
  if (QWidget* widget = OwnerWidget(window)) widget->setAccessibleName(FromU16(name));
}

int AnnounceTextChanges(Window* window) {
  if (!Readable(window)) return 0;
  int changed = 0;
  for (const QPointer<TextArea>& area : SyncAreas(window)) {
    if (!area) continue;
    AccessibleArea place;
    const QString shown = ReadArea(window, area->Index, &place);
    if (shown == area->Announced) continue;
    const QString before = area->Announced;
    area->Announced = shown;
    ++changed;
    QAccessibleTextUpdateEvent event(area.data(), 0, before, shown);
    QAccessible::updateAccessibility(&event);
  }
  return changed;
}

void AccessibleTextShown(Window* window) {
  // Nobody listens: the program is not asked for its texts at every paint.
  if (QAccessible::isActive()) AnnounceTextChanges(window);
}
