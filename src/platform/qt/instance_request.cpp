// The single-instance request parser: plain C++, so that it can be tested
// line by line without a running copy.
#include "platform/qt/instance_request.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

InstanceRequest ParseInstanceRequest(std::string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (line.size() > MaxInstanceRequestLength) return InstanceRequest::Invalid;
  // The messages are spelled as the second start spells them; the numbers of
  // any other message (a size, a paint, a key...) are never taken from outside.
  struct Known {
    std::string_view Text;
    InstanceRequest Request;
  };
  static constexpr Known Requests[] = {
      {"foreground", InstanceRequest::Foreground},
      {"raise", InstanceRequest::Raise},
      {"message 12 119 0", InstanceRequest::IndexCommand},
      {"message 1023 0 0", InstanceRequest::Close},
  };
  for (const Known& known : Requests)
    if (line == known.Text) return known.Request;
  return InstanceRequest::Invalid;
}
