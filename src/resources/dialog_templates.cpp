// SPDX-License-Identifier: MIT
#include "resources/dialog_templates.h"

#include "resources/keyboard_119.xbm"
#include "resources/logo_113.xpm"

// Kept as named arrays so that the About box's label table and other code can point at the same
// text.
const char16_t ProductTitle[] = u"Darvo Reader";
const char16_t ProductNotice[] = u"\u00A9 Orvanta Software";
const char16_t HomePageAddress[] = u"https://www.orvanta.example/";
const char16_t UpdateServiceAddress[] = u"https://www.orvanta.example/";

namespace {

// The picture's zero width and height take bitmap 113 at its own size. The owner-drawn control
// 1025 is the only tab stop in this dialog, and the program paints it itself.
const DialogControlResource About103Controls[] = {
    {ControlKindLabel, NoControlId, 7, 7, 81, 8, 0, ProductTitle, 0},
    {ControlKindPicture, NoControlId, 88, 7, 0, 0, 0, nullptr, 113},
    {ControlKindLabel, NoControlId, 7, 24, 45, 8, 0, u"Version 1.84a", 0},
    {ControlKindLabel, NoControlId, 7, 41, 80, 8, 0, ProductNotice, 0},
    {ControlKindOwnerDrawn, 1025, 7, 58, 100, 8, ControlTabStop, u"www.orvanta.example", 0},
};

// Both lists report selection and focus changes. Only the face list asks the platform to keep its
// items in order.
constexpr uint32_t FaceListStyle = ControlBorder | ControlVerticalScroll | ControlSorted | ControlNotify | ControlTabStop;
constexpr uint32_t SizeListStyle = ControlBorder | ControlVerticalScroll | ControlNotify | ControlTabStop;

// Only the first radio button carries ControlTabStop, so tabbing reaches the pair once.
// Dialog105's Count of 5 must match this table.
const DialogControlResource FontChooser105Controls[] = {
    {ControlKindListBox, 1001, 7, 7, 107, 94, FaceListStyle, nullptr, 0},
    {ControlKindListBox, 1006, 120, 44, 25, 56, SizeListStyle, nullptr, 0},
    {ControlKindEditBox, 1002, 7, 106, 138, 50,
     ControlMultiLine | ControlRightAligned | ControlBorder | ControlTabStop, nullptr, 0},
    {ControlKindRadioButton, 1004, 116, 19, 29, 10, ControlTabStop, u"224", 0},
    {ControlKindRadioButton, 1005, 116, 31, 29, 10, 0, u"5D0", 0},
};

// ControlNoPrefix lets an '&' in the label show as itself. The keyboard picture (bitmap 119) sits
// at y 71, below the edit box, which ends at 21 + 43 = 64.
const DialogControlResource Search115Controls[] = {
    {ControlKindLabel, NoControlId, 7, 7, 112, 8, ControlCentred | ControlNoPrefix, u"Search", 0},
    {ControlKindEditBox, 1013, 7, 21, 112, 43,
     ControlRightAligned | ControlHorizontalScroll | ControlBorder | ControlTabStop, nullptr, 0},
    {ControlKindPicture, NoControlId, 7, 71, 0, 0, 0, nullptr, 119},
};

}  // namespace

// Each Count is written by hand and must equal its table's length: 5 for the About box and 5 for
// the font chooser.
const DialogResource Dialog103 = {u"Darvo", 130, 85, u"System", 8, TemplateCaptionOk, About103Controls, 5};
const DialogResource Dialog105 = {u"Choose Font", 152, 167, u"System", 8, TemplateCaptionOk, FontChooser105Controls, 5};
// Only these two templates carry TemplateCentred, which places them centred over their owner.
const DialogResource Dialog115 = {u"Darvo", 126, 131, u"System", 8, TemplateCaptionOk | TemplateCentred,
                                  Search115Controls, 3};
// No controls: a null table with Count 0, so this template gives only the caption, size, font and
// flags.
const DialogResource Dialog118 = {u"Choose Section", 160, 160, u"System", 8, TemplateCaptionOk | TemplateCentred,
                                  nullptr, 0};

// A picture sets exactly one of Bits and Xpm. The XPM logo's 63 by 40 size is written by hand,
// while the XBM keyboard takes its size from the XBM's own macros.
const BitmapResource Bitmap113 = {63, 40, nullptr, Logo113Xpm};
const BitmapResource Bitmap119 = {Keyboard119_width, Keyboard119_height, Keyboard119_bits, nullptr};
