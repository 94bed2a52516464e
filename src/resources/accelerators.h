// SPDX-License-Identifier: MIT
// Accelerator tables as both platforms load them: the resource (resources.h)
// expanded into keys with their modifiers, and the look-up of a key stroke.
#pragma once

#include <cstdint>

// One key of a loaded table: KeyCode and KeyModifier bits (platform/windows.h).
struct AcceleratorKey {
  uint32_t Modifiers;
  uint32_t Key;
  uint16_t Command;
};

// Reads a key hint as menus show it: "Ctrl+", "Alt+" and "Shift+" in any
// order, then a letter, a digit, F1 to F12, or one of '+', '-' and '='.
// Command is left 0. False when the hint names no such key.
bool ParseKeyHint(const char16_t* hint, AcceleratorKey* key);

// Expands accelerator table id into out (at most capacity keys): the key hints
// of its menu in item order, then its own keys. Hints that name no key are
// left out. Returns the keys written, or -1 when there is no such table.
int ExpandAcceleratorTable(uint16_t id, AcceleratorKey* out, int capacity);

// The command of the first key of the table with this key and exactly these
// modifiers (ModifierMask bits), or 0 when none has them.
uint16_t FindAccelerator(const AcceleratorKey* table, int count, uint32_t key, uint32_t modifiers);
