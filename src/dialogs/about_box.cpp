// SPDX-License-Identifier: MIT
#include "dialogs/about_box.h"

#include "platform/controls.h"
#include "platform/drawing.h"
#include "platform/shell_open.h"
#include "resources/dialog_templates.h"

AboutBoxState AboutBox;

void ResetAboutBox() {
  AboutBox = {};
}

namespace {

constexpr uint16_t AboutTemplate = 103;
constexpr int32_t LinkTextUnits = 100;
constexpr char16_t ProductPath[] = u"Orvanta/Darvo";

int32_t Length(const char16_t* text) {
  int32_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Copies text until its zero or until capacity - 1 units are used, always writes a zero after the
// copy, and returns the new length. The caller's capacity must be at least 1.
int32_t AppendPlain(char16_t* buffer, int32_t capacity, int32_t length, const char16_t* text) {
  for (int32_t i = 0; text[i] && length < capacity - 1; ++i) buffer[length++] = text[i];
  buffer[length] = 0;
  return length;
}

// Only ASCII digits, ASCII letters, '.' and '/' pass through the address encoding unchanged.
bool KeptAsIs(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'.' || c == u'/';
}

}  // namespace

void RunAboutBox(Window* owner) {
  RunDialog(AboutTemplate, owner, AboutBoxHandler, 0);
}

// The font is made from the button's own font description with an underline and heavy weight
// added. It is selected into the control's surface only while the label is measured, so that the
// button can be resized to fit the text plus two edge widths and two edge heights.
Font* MakeLinkFont(Window* dialog) {
  Window* control = GetDialogControl(dialog, LinkButton);
  Surface* surface = GetControlSurface(control);
  FontDescription description{};
  ReadControlFont(control, &description);
  description.Look |= FontUnderlined;
  if (!description.Face[0]) {
    const char16_t tahoma[] = u"Tahoma";
    for (int i = 0; tahoma[i]; ++i) description.Face[i] = tahoma[i];
  }
  // With no height given, ten points are converted to pixels using the screen's vertical pixels
  // per inch. For example, 96 gives -(960) / 72 = -13.
  if (description.Height == 0) description.Height = -(10 * PlatformMetric(MetricPixelsPerInchY)) / 72;
  description.Weight = WeightHeavy;
  Font* font = MakeFont(description.Face, description.Height, description.Weight, description.Look);
  if (font) {
    Font* previous = UseObject(surface, font);
    char16_t text[LinkTextUnits] = {};
    const int32_t length = ReadControlText(control, text, LinkTextUnits);
    SetControlFont(control, font, 1);
    const TextSize extent = MeasureRun(surface, text, length);
    const int32_t width = extent.Width + 2 * PlatformMetric(MetricEdgeWidth);
    const int32_t height = extent.Height + 2 * PlatformMetric(MetricEdgeHeight);
    const Rect place = GetWindowRect(control);
    MoveWindow(control, place.Left, place.Top, width, height, MoveAndRedraw);
    ShowWindow(control, ShowNormal);
    UseObject(surface, previous);
  }
  ReleaseControlSurface(control, surface);
  return font;
}

// The id comes from the draw-item message. The label is drawn in the request's box, indented half
// an edge width, over a transparent background.
void DrawLink(Window* dialog, uint16_t id, const DrawItemRequest* request) {
  if (!request || !request->Target) return;
  char16_t text[LinkTextUnits] = {};
  const int32_t length = ReadControlText(GetDialogControl(dialog, id), text, LinkTextUnits);
  Surface* surface = request->Target;
  SetTextColour(surface, 0xFF0000);
  SetBackgroundMode(surface, BackgroundTransparent);
  SetBackColour(surface, 0xFFFFFF);
  DrawTextAt(surface, PlatformMetric(MetricEdgeWidth) / 2, 0, &request->Box, text, length);
}

// The link font lives from MsgInitDialog until the dialog is ended by button 1 or 2, or until
// MsgDestroy. Each path clears the pointer after freeing it, so the other path sees only a font
// still held, or none.
intptr_t AboutBoxHandler(const Message* message) {
  Window* dialog = message->Target;
  switch (message->Kind) {
    case MsgInitDialog:
      AboutBox.LinkFont = MakeLinkFont(dialog);
      return 1;
    case MsgDrawItem:
      // The low 16 bits of Word carry the control id, and Long carries the draw request.
      DrawLink(dialog, static_cast<uint16_t>(message->Word & 0xFFFF),
               reinterpret_cast<const DrawItemRequest*>(message->Long));
      return 1;
    case MsgCommand: {
      const uint16_t id = static_cast<uint16_t>(message->Word & 0xFFFF);
      if (id == 1 || id == 2) {
        EndDialog(dialog, id);
        FreeObject(AboutBox.LinkFont);
        AboutBox.LinkFont = nullptr;
      } else if (id == LinkButton) {
        // The message's control is used when the message carries one; otherwise the link button is
        // looked up in the dialog.
        OpenHomePage(message->Control ? message->Control : GetDialogControl(dialog, LinkButton));
      }
      return 0;
    }
    case MsgDestroy:
      // Closed some other way: the font still goes.
      FreeObject(AboutBox.LinkFont);
      AboutBox.LinkFont = nullptr;
      return 0;
    default:
      return 0;
  }
}

void OpenHomePage(Window* window) {
  ShellOpen(window, HomePageAddress);
}

int32_t AppendEncoded(char16_t* buffer, int32_t capacity, int32_t length, const char16_t* text) {
  static const char16_t Hex[] = u"0123456789ABCDEF";
  for (int32_t i = 0; text[i]; ++i) {
    const char16_t c = text[i];
    char16_t piece[6] = {};
    if (c == u' ') {
      piece[0] = u'+';
    } else if (KeptAsIs(c)) {
      piece[0] = c;
    } else {
      // '%' and the value in upper-case hex, at least two digits.
      int digits = c > 0xFFF ? 4 : (c > 0xFF ? 3 : 2);
      piece[0] = u'%';
      for (int d = 0; d < digits; ++d) piece[1 + d] = Hex[(c >> (4 * (digits - 1 - d))) & 0xF];
    }
    // A piece that does not fit whole is left out, and so is the rest.
    if (length + Length(piece) > capacity - 1) break;
    length = AppendPlain(buffer, capacity, length, piece);
  }
  // Keeps the buffer zero-terminated even when the loop ends at once or stops early.
  if (capacity > 0) buffer[length < capacity ? length : capacity - 1] = 0;
  return length;
}

// Each piece is cut at capacity - 1 units, and a piece that is cut leaves no room for the pieces
// after it. A capacity of zero or less writes nothing.
int32_t BuildUpdateAddress(char16_t* buffer, int32_t capacity) {
  if (capacity <= 0) return 0;
  buffer[0] = 0;
  int32_t length = AppendPlain(buffer, capacity, 0, UpdateServiceAddress);
  length = AppendPlain(buffer, capacity, length, u"cgi-bin/upgrade?p=arm/");
  length = AppendEncoded(buffer, capacity, length, ProductPath);
  return AppendPlain(buffer, capacity, length, u"&v=1.84a");
}

void CheckForUpdates(Window* window) {
  char16_t address[UpdateAddressUnits];
  BuildUpdateAddress(address, UpdateAddressUnits);
  ShellOpen(window, address);
}

void ShellOpen(Window* window, const char16_t* address) {
  OpenThroughShell(window, u"Open", address, 0, ShellOpenNoErrorUi);
}
