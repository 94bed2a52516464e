// The Qt platform's clipboard: QClipboard with QMimeData.
//   [X] open, empty, close: one exchange at a time; what was emptied and
//       handed over goes on the clipboard as one QMimeData when it closes
//   [X] Unicode text as text/plain (UTF-8 on the wire; X11 offers it as UTF8_STRING too)
//   [X] "Rich Text Format" as text/rtf, and as text/richtext and
//       application/rtf, the names desktop word processors look for
//   [X] other registered names as application/x-qt-windows-mime;value="NAME"
//   [X] reading any of these, from another program's clipboard too
//   [ ] the selection clipboard (the program has no selection)
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <list>
#include <vector>

#include "platform/clipboard.h"
#include "platform/memory.h"
#include "platform/qt/qt_util.h"

namespace {

constexpr uint32_t FirstRegistered = 0xC000;

struct Exchange {
  bool Open = false;
  QMimeData* Pending = nullptr;  // the new content, handed to the clipboard at close; nullptr: unchanged
  std::list<QByteArray> Reads;   // data given out, valid until close
};

Exchange Current;
std::vector<QString> Registered;  // format FirstRegistered + i is Registered[i]

QClipboard* SystemClipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The MIME types a registered format is offered under, the first one preferred when reading.
QStringList MimeTypes(uint32_t format) {
  if (format < FirstRegistered || format - FirstRegistered >= Registered.size()) return {};
  const QString& name = Registered[format - FirstRegistered];
  if (name.compare(QLatin1String("Rich Text Format"), Qt::CaseInsensitive) == 0) {
    return {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"), QStringLiteral("application/rtf")};
  }
  return {QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name)};
}

const QMimeData* Source() {
  if (Current.Pending) return Current.Pending;
  QClipboard* clipboard = SystemClipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

// The new content, started from what the clipboard holds when nothing emptied it.
QMimeData* Pending() {
  if (!Current.Pending) {
    Current.Pending = new QMimeData;
    if (const QMimeData* now = Source()) {
      for (const QString& type : now->formats()) Current.Pending->setData(type, now->data(type));
    }
  }
  return Current.Pending;
}

}  // namespace

bool OpenClipboard(Window*) {
  if (Current.Open || !SystemClipboard()) return false;
  Current.Open = true;
  return true;
}

bool EmptyClipboard() {
  if (!Current.Open) return false;
  delete Current.Pending;
  Current.Pending = new QMimeData;
  return true;
}

void CloseClipboard() {
  if (!Current.Open) return;
  if (Current.Pending) {
    if (Current.Pending->formats().isEmpty()) {
      delete Current.Pending;
      SystemClipboard()->clear();
    } else {
      SystemClipboard()->setMimeData(Current.Pending);  // the clipboard owns it now
    }
    Current.Pending = nullptr;
  }
  Current.Reads.clear();
  Current.Open = false;
}

const void* ClipboardData(uint32_t format, size_t* size) {
  *size = 0;
  const QMimeData* source = Current.Open ? Source() : nullptr;
  if (!source) return nullptr;
  QByteArray bytes;
  if (format == ClipboardUnicodeText) {
    if (!source->hasText()) return nullptr;
    const QString text = source->text();
    bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * qsizetype(sizeof(char16_t)));
  } else {
    const QStringList types = MimeTypes(format);
    const auto found = std::find_if(types.begin(), types.end(), [&](const QString& t) { return source->hasFormat(t); });
    if (found == types.end()) return nullptr;
    bytes = source->data(*found);
  }
  Current.Reads.push_back(bytes);
  *size = size_t(bytes.size());
  return Current.Reads.back().constData();
}

bool SetClipboardBlock(uint32_t format, void* block, size_t size) {
  bool taken = false;
  if (Current.Open && format == ClipboardUnicodeText) {
    const char16_t* units = static_cast<const char16_t*>(block);
    size_t n = 0;
    while (n < size / sizeof(char16_t) && units[n]) ++n;
    Pending()->setText(QString::fromUtf16(units, qsizetype(n)));
    taken = true;
  } else if (Current.Open && !MimeTypes(format).isEmpty()) {
    const QByteArray bytes(static_cast<const char*>(block), qsizetype(size));
    QMimeData* pending = Pending();
    for (const QString& type : MimeTypes(format)) pending->setData(type, bytes);
    taken = true;
  }
  MemFree(block);
  return taken;
}

uint32_t RegisterClipboardFormat(const char16_t* name) {
  const QString wanted = FromU16(name);
  if (wanted.isEmpty()) return 0;
  for (size_t i = 0; i < Registered.size(); ++i) {
    if (Registered[i].compare(wanted, Qt::CaseInsensitive) == 0) return FirstRegistered + uint32_t(i);
  }
  if (Registered.size() >= 0x3FFF) return 0;
  Registered.push_back(wanted);
  return FirstRegistered + uint32_t(Registered.size() - 1);
}
