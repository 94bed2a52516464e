// The requests the running copy takes over its single-instance channel, one
// line each. They are what a second start needs and what other programs may
// ask of the main window, nothing more: a line that is not exactly one of
// them changes nothing. A copy that is closing answers each of them "closing".
#pragma once

#include <cstddef>
#include <string_view>

enum class InstanceRequest {
  Invalid,       // anything else: answered "error", nothing done
  Foreground,    // "foreground": which of the copy's windows is in front (main, dialog, none)
  Raise,         // "raise": the main window comes forward and takes the focus
  IndexCommand,  // "message 12 119 0": the Index command, sent by a second start
  Close,         // "message 1023 0 0": the close request other programs may send
};

// The longest request line, without its line end; a longer one is refused.
inline constexpr std::size_t MaxInstanceRequestLength = 64;

// The request a line stands for. Blanks and a carriage return around it are
// ignored; the rest must be one of the lines above exactly.
InstanceRequest ParseInstanceRequest(std::string_view line);
