// SPDX-License-Identifier: MIT
#include "ui/Unit1Form.h"

#include "answer/PuzzleWords.h"

// Fills the description in once, on the first call, and returns that same constant object every
// time, so a caller may keep the reference while the program runs.
const TFormDescription& Form1Description() {
  static const TFormDescription description = [] {
    TFormDescription d;
    d.Caption = PuzzleCaption();
    d.ClientWidth = 265;
    d.ClientHeight = 39;
    d.BorderStyle = TBorderStyle::bsSingle;
    d.BorderIcons = {.biSystemMenu = true, .biMinimize = false, .biMaximize = false};
    d.Position = TPosition::poDefaultPosOnly;
    d.Color = TColor::clBtnFace;
    d.Font = {.Name = u"Tahoma", .Height = -11, .Color = TColor::clWindowText};
    d.PixelsPerInch = 96;
    d.TextHeight = 13;
    d.Scaled = true;
    // Tied to the client size above: the field ends at 8 + 247 = 255 across and 8 + 21 = 29 down,
    // leaving 10 units right and below.
    d.Edits = {{.Name = "edtPwd",
                .Left = 8,
                .Top = 8,
                .Width = 247,
                .Height = 21,
                .TabOrder = 0,
                .AccessibleName = u"Answer"}};
    return d;
  }();
  return description;
}
