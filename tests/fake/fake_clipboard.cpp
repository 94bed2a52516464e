/*
 * Keeps an in-memory clipboard behind the platform clipboard calls. The clipboard holds bytes by
 * format number, a list of registered names, and a log of calls, all in the shared FakeClipboard.
 * Writes and reads take effect only between a successful OpenClipboard and CloseClipboard, while
 * the log still records calls made outside that span. Tests can put content directly with the Put
 * helpers, as another program would. They can make open or registration fail through the two
 * flags.
 */
#include "fake/fake_clipboard.h"

#include <cstring>

#include "platform/clipboard.h"
#include "platform/memory.h"

FakeClipboardState FakeClipboard;

namespace {

// Registered names are numbered from this value in registration order.
constexpr uint32_t FirstRegistered = 0xC000;

// Calls other than open and registration that are made while closed get " (closed)" in the log.
// rfind at position 0 tests for the "register" prefix.
void Record(std::string call) {
  if (!FakeClipboard.IsOpen && call != "open" && call.rfind("register", 0) != 0) call += " (closed)";
  FakeClipboard.Calls.push_back(std::move(call));
}

// Names are compared without regard to ASCII case, so "rich text format" and "Rich Text Format"
// share one number.
bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char16_t u) { return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void FakeResetClipboard() {
  FakeClipboard.Data.clear();
  FakeClipboard.Registered.clear();
  FakeClipboard.Calls.clear();
  FakeClipboard.Owner = nullptr;
  FakeClipboard.IsOpen = false;
  FakeClipboard.OpenFails = false;
  FakeClipboard.RegisterFails = false;
}

// Searches the names in order and registers the name when it is missing. Asking for a name
// therefore fixes its number: the first name gets 0xC000, the second 0xC001.
uint32_t FakeClipboardFormat(const std::u16string& name) {
  for (size_t i = 0; i < FakeClipboard.Registered.size(); ++i) {
    if (SameName(FakeClipboard.Registered[i], name)) return FirstRegistered + uint32_t(i);
  }
  FakeClipboard.Registered.push_back(name);
  return FirstRegistered + uint32_t(FakeClipboard.Registered.size() - 1);
}

// Bypasses the open state and the log, and replaces any earlier bytes for that format.
void FakeClipboardPut(uint32_t format, const std::vector<uint8_t>& bytes) {
  FakeClipboard.Data[format] = bytes;
}

// Allocates (size + 1) × 2 zeroed bytes so the last unit is the terminator; "ab" becomes 6 bytes.
void FakeClipboardPutText(const std::u16string& text) {
  std::vector<uint8_t> bytes((text.size() + 1) * 2, 0);
  std::memcpy(bytes.data(), text.data(), text.size() * 2);
  FakeClipboard.Data[ClipboardUnicodeText] = bytes;
}

// The attempt is logged even when it fails. A second open without a close fails and keeps the
// first owner.
bool OpenClipboard(Window* owner) {
  Record("open");
  if (FakeClipboard.OpenFails || FakeClipboard.IsOpen) return false;
  FakeClipboard.IsOpen = true;
  FakeClipboard.Owner = owner;
  return true;
}

// Fails while closed. When open, it drops every format.
bool EmptyClipboard() {
  Record("empty");
  if (!FakeClipboard.IsOpen) return false;
  FakeClipboard.Data.clear();
  return true;
}

void CloseClipboard() {
  Record("close");
  FakeClipboard.IsOpen = false;
}

// Size is set to 0 first, so every failing path reports an empty result.
const void* ClipboardData(uint32_t format, size_t* size) {
  Record("read " + std::to_string(format));
  *size = 0;
  if (!FakeClipboard.IsOpen) return nullptr;
  const auto it = FakeClipboard.Data.find(format);
  if (it == FakeClipboard.Data.end()) return nullptr;
  *size = it->second.size();
  // A block of exactly the data's size, so a read past it is caught.
  return it->second.empty() ? static_cast<const void*>(&it->second) : it->second.data();
}

// A format counts as known when it is Unicode text or a number inside the registered range. The
// bytes are copied only while open and known, but the block is freed in every case. The caller
// gives up the block whether or not the call succeeds.
bool SetClipboardBlock(uint32_t format, void* block, size_t size) {
  Record("set " + std::to_string(format) + " " + std::to_string(size));
  const bool known = format == ClipboardUnicodeText ||
                     (format >= FirstRegistered && format - FirstRegistered < FakeClipboard.Registered.size());
  if (FakeClipboard.IsOpen && known) {
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    FakeClipboard.Data[format].assign(bytes, bytes + size);
  }
  MemFree(block);
  return FakeClipboard.IsOpen && known;
}

// The name is cut to one byte per unit for the log only. Registration uses the full UTF-16 name.
uint32_t RegisterClipboardFormat(const char16_t* name) {
  std::string ascii;
  for (const char16_t* p = name; *p; ++p) ascii += char(*p);
  Record("register " + ascii);
  // A forced failure answers 0 and leaves the name unregistered.
  if (FakeClipboard.RegisterFails) return 0;
  return FakeClipboardFormat(name);
}
