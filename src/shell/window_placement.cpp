// SPDX-License-Identifier: MIT
#include "shell/window_placement.h"

#include "core/app_state.h"
#include "platform/windows.h"

namespace {

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace

Rect FitToWorkArea(const Rect& place, const Rect& area) {
  const int32_t areaWidth = area.Right - area.Left, areaHeight = area.Bottom - area.Top;
  int32_t width = place.Right - place.Left, height = place.Bottom - place.Top;
  // An area without width or height gives nothing to fit into, so the place comes back unchanged.
  if (areaWidth <= 0 || areaHeight <= 0) return place;
  if (width > areaWidth) width = areaWidth;
  if (height > areaHeight) height = areaHeight;
  // The width is at most the area's, so area.Right - width is never left of area.Left; for
  // example, Left 700 with width 300 in an area from 0 to 800 becomes 500.
  const int32_t left = Clamp(place.Left, area.Left, area.Right - width);
  const int32_t top = Clamp(place.Top, area.Top, area.Bottom - height);
  return Rect{left, top, left + width, top + height};
}

void RestoreWindowPlacement(Window* window) {
  if (App.FullScreen || !App.WindowPlaceKnown || !window) return;
  // The screen may have shrunk or gone since: the place is moved onto it.
  const Rect area = GetWorkArea(&App.WindowPlace);
  const Rect place = FitToWorkArea(App.WindowPlace, area);
  MoveWindow(window, place.Left, place.Top, place.Right - place.Left, place.Bottom - place.Top, MoveWithoutRedraw);
}

void RecordWindowPlacement(Window* window) {
  if (App.FullScreen || !window) return;
  const Rect frame = GetWindowRect(window);
  const Rect client = GetClientRect(window);
  // A client area without width or height keeps the last recorded place.
  if (client.Right <= 0 || client.Bottom <= 0) return;
  // The frame's top-left corner is kept with the client's size, taking client.Right and
  // client.Bottom as its width and height.
  App.WindowPlace = Rect{frame.Left, frame.Top, frame.Left + client.Right, frame.Top + client.Bottom};
  App.WindowPlaceKnown = 1;
}
