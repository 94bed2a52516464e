#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/handles.h"

// An in-memory clipboard. Every call is recorded in Calls as a short line:
// "open", "empty", "close", "read FORMAT", "set FORMAT SIZE",
// "register NAME" (NAME in ASCII), with " (closed)" added to a call made while
// the clipboard is not open. Registered names get 0xC000, 0xC001, ... in order.
struct FakeClipboardState {
  std::map<uint32_t, std::vector<uint8_t>> Data;  // the content, by format
  std::vector<std::u16string> Registered;         // names, in registration order
  std::vector<std::string> Calls;
  Window* Owner;   // the owner passed by the last open
  bool IsOpen;
  bool OpenFails;      // OpenClipboard answers false
  bool RegisterFails;  // RegisterClipboardFormat answers 0
};
extern FakeClipboardState FakeClipboard;

// The number a name was (or would be) registered under by the fake.
uint32_t FakeClipboardFormat(const std::u16string& name);

// Puts bytes on the clipboard under format, as another program would.
void FakeClipboardPut(uint32_t format, const std::vector<uint8_t>& bytes);
void FakeClipboardPutText(const std::u16string& text);  // Unicode text with its zero unit

void FakeResetClipboard();
