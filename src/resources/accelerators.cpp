// SPDX-License-Identifier: MIT
#include "resources/accelerators.h"

#include "platform/windows.h"
#include "resources/resources.h"

namespace {

const void* FindTyped(uint16_t type, uint16_t id) {
  // The scan stops at the first entry whose Type is 0; the first entry that matches both type and
  // id wins.
  for (const ResourceEntry* entry = ProgramResources; entry->Type; ++entry) {
    if (entry->Type == type && entry->Id == id) return entry->Data;
  }
  return nullptr;
}

// True when text starts with the ASCII word (case as written).
bool StartsWith(const char16_t* text, const char* word, int* length) {
  // Every unit of word is non-zero, so a shorter text mismatches at its terminator and is never
  // read past it. *length is set only on a match.
  int n = 0;
  for (; word[n]; ++n) {
    if (text[n] != static_cast<char16_t>(word[n])) return false;
  }
  *length = n;
  return true;
}

// The key a hint's last part names, or 0.
uint32_t KeyNamed(const char16_t* name) {
  if (!name[0]) return 0;
  // Lowercase letters become capitals to match KeyCode, so "Ctrl+o" and "Ctrl+O" name the same
  // key.
  if (!name[1]) {
    const char16_t c = name[0];
    if (c >= u'A' && c <= u'Z') return c;
    if (c >= u'a' && c <= u'z') return c - u'a' + u'A';
    if (c >= u'0' && c <= u'9') return c;
    if (c == u'+') return KeyPlus;
    if (c == u'-') return KeyMinus;
    if (c == u'=') return KeyEqual;
    return 0;
  }
  if (name[0] != u'F') return 0;
  int number = 0;
  for (const char16_t* at = name + 1; *at; ++at) {
    // The test on number stops long digit runs early. "F12" gives 12; "F123" reaches 123 and fails
    // the range check; "F1234" fails at its last digit. "F" alone gives 0.
    if (*at < u'0' || *at > u'9' || number > 12) return 0;
    number = number * 10 + (*at - u'0');
  }
  return number >= 1 && number <= 12 ? KeyF1 + number - 1 : 0;
}

}  // namespace

bool ParseKeyHint(const char16_t* hint, AcceleratorKey* key) {
  if (!hint || !key) return false;
  uint32_t modifiers = 0;
  const char16_t* at = hint;
  for (;;) {
    int n = 0;
    // A modifier counts only when something follows it. "Ctrl++" thus reads as Ctrl with KeyPlus,
    // while "Ctrl+" alone falls through to KeyNamed and fails. A repeated modifier sets its bit
    // again.
    if (StartsWith(at, "Ctrl+", &n) && at[n]) {
      modifiers |= ModifierControl;
    } else if (StartsWith(at, "Alt+", &n) && at[n]) {
      modifiers |= ModifierAlt;
    } else if (StartsWith(at, "Shift+", &n) && at[n]) {
      modifiers |= ModifierShift;
    } else {
      break;
    }
    at += n;
  }
  const uint32_t code = KeyNamed(at);
  if (!code) return false;
  *key = AcceleratorKey{modifiers, code, 0};
  return true;
}

int ExpandAcceleratorTable(uint16_t id, AcceleratorKey* out, int capacity) {
  const auto* table = static_cast<const AcceleratorResource*>(FindTyped(ResourceAccelerators, id));
  if (!table) return -1;
  int count = 0;
  // Entries with command 0, hints that name no key, and anything beyond capacity are dropped
  // silently.
  const auto add = [&](const char16_t* hint, uint16_t command) {
    AcceleratorKey key{};
    if (count < capacity && command && ParseKeyHint(hint, &key)) {
      key.Command = command;
      out[count++] = key;
    }
  };
  if (const auto* menu = static_cast<const MenuResource*>(FindTyped(ResourceMenu, table->MenuId))) {
    for (int s = 0; s < menu->Count; ++s) {
      const SubmenuResource& submenu = menu->Submenus[s];
      for (int i = 0; i < submenu.Count; ++i) {
        const char16_t* text = submenu.Items[i].Text;
        while (text && *text && *text != u'\b') ++text;
        // A menu item's hint is the text after its first '\b'; items without one add nothing.
        if (text && *text == u'\b') add(text + 1, submenu.Items[i].Id);
      }
    }
  }
  for (int i = 0; i < table->Count; ++i) add(table->Keys[i].Hint, table->Keys[i].Command);
  return count;
}

uint16_t FindAccelerator(const AcceleratorKey* table, int count, uint32_t key, uint32_t modifiers) {
  for (int i = 0; table && i < count; ++i) {
    // The first match wins, so a menu hint shadows a table key with the same stroke. Modifier bits
    // outside ModifierMask are ignored.
    if (table[i].Key == key && table[i].Modifiers == (modifiers & ModifierMask)) return table[i].Command;
  }
  return 0;
}
