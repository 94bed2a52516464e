// SPDX-License-Identifier: MIT
#include "core/app_state.h"

#include <cstring>

AppState App;

// Zeroes every field, pointers included, without freeing what they point to.
void ResetAppState() {
  std::memset(&App, 0, sizeof App);
}
