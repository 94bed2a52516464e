// SPDX-License-Identifier: MIT
// The console platform of darvo-pack.
//   [X] allocate, free
//   [X] message boxes: text (and caption) printed to stderr, answered OK
//   [X] raw resources from a loaded bundle
//   [X] end the process
//   [X] a clipboard of its own in memory (export writes what Copy put there)
#include "console_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/clipboard.h"

#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/resources.h"

// Resource adds nothing to BundleEntry, so a Resource pointer reaches the same Type, Id and Bytes.
struct Resource : BundleEntry {};

// Installed is cleared by the next ConsoleInstallResources, and any pointer returned by
// FindProgramResource is no longer valid after that.
static std::vector<Resource> Installed;

void ConsoleInstallResources(std::vector<BundleEntry> entries) {
  Installed.clear();
  for (BundleEntry& e : entries) Installed.push_back({std::move(e)});
}

void* MemAlloc(std::size_t size) {
  // A zero size is raised to one byte, so a request for nothing still asks malloc for a real
  // block.
  return std::malloc(size == 0 ? 1 : size);
}

void MemFree(void* block) {
  std::free(block);
}

static std::string Utf8(const char16_t* text) {
  std::string s;
  for (; text && *text; ++text) {
    const char16_t u = *text;
    if (u < 0x80) {
      s += char(u);
    } else if (u < 0x800) {
      s += char(0xC0 | u >> 6);
      s += char(0x80 | (u & 0x3F));
    } else {
      s += char(0xE0 | u >> 12);
      s += char(0x80 | (u >> 6 & 0x3F));
      s += char(0x80 | (u & 0x3F));
    }
  }
  return s;
}

// A Yes/No/Cancel box is answered Cancel and every other box OK, because the console never waits
// for input. The low four bits of flags select the buttons.
int ShowMessageBox(Window*, const char16_t* text, const char16_t* caption, unsigned flags) {
  if (caption && *caption) {
    std::fprintf(stderr, "%s: %s\n", Utf8(caption).c_str(), Utf8(text).c_str());
  } else {
    std::fprintf(stderr, "%s\n", Utf8(text).c_str());
  }
  return (flags & 0xF) == BoxButtonsYesNoCancel ? AnswerCancel : AnswerOk;
}

void EndProcess(int exitCode) {
  // _Exit skips atexit handlers and stream flushing, so this fflush(nullptr) is what writes out
  // buffered stdout, such as an export.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

// A linear search that returns the first entry matching both type and id, or nullptr.
const Resource* FindProgramResource(uint16_t type, uint16_t id) {
  for (const Resource& r : Installed) {
    if (r.Type == type && r.Id == id) return &r;
  }
  return nullptr;
}

uint32_t ResourceSize(const Resource* resource) {
  return resource ? uint32_t(resource->Bytes.size()) : 0;
}

const void* ResourceBytes(const Resource* resource) {
  if (!resource) return nullptr;
  // An empty resource returns its own address instead of data(), which may be null for an empty
  // vector, so a found resource never yields null.
  return resource->Bytes.empty() ? static_cast<const void*>(resource) : resource->Bytes.data();
}

namespace {

// Registered formats are numbered 0xC000 plus their position in ClipboardFormats.
constexpr uint32_t FirstRegistered = 0xC000;
std::map<uint32_t, std::vector<uint8_t>> ClipboardContent;
std::vector<std::u16string> ClipboardFormats;
bool ClipboardOpen = false;

}  // namespace

// A second open without CloseClipboard fails, and EmptyClipboard fails while the clipboard is
// closed.
bool OpenClipboard(Window*) {
  if (ClipboardOpen) return false;
  ClipboardOpen = true;
  return true;
}

bool EmptyClipboard() {
  if (!ClipboardOpen) return false;
  ClipboardContent.clear();
  return true;
}

void CloseClipboard() {
  ClipboardOpen = false;
}

// Data is visible only while the clipboard is open. size is set to 0 first, so a miss reports 0.
const void* ClipboardData(uint32_t format, size_t* size) {
  *size = 0;
  const auto it = ClipboardOpen ? ClipboardContent.find(format) : ClipboardContent.end();
  if (it == ClipboardContent.end()) return nullptr;
  *size = it->second.size();
  return it->second.data();
}

// Only Unicode text or an already registered format is stored, and only while the clipboard is
// open. The bytes are copied, and the block is freed in every case.
bool SetClipboardBlock(uint32_t format, void* block, size_t size) {
  const bool known = format == ClipboardUnicodeText ||
                     (format >= FirstRegistered && format - FirstRegistered < ClipboardFormats.size());
  if (ClipboardOpen && known) {
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    ClipboardContent[format].assign(bytes, bytes + size);
  }
  MemFree(block);
  return ClipboardOpen && known;
}

// A repeated name gets the same number. Example: the first name gets 0xC000, a second gets 0xC001,
// and the first again gets 0xC000.
uint32_t RegisterClipboardFormat(const char16_t* name) {
  const std::u16string wanted(name);
  for (size_t i = 0; i < ClipboardFormats.size(); ++i) {
    if (ClipboardFormats[i] == wanted) return FirstRegistered + uint32_t(i);
  }
  ClipboardFormats.push_back(wanted);
  return FirstRegistered + uint32_t(ClipboardFormats.size() - 1);
}
