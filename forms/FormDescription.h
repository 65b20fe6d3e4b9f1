// SPDX-License-Identifier: MIT
// What a form resource holds: the form's settings and its controls, as data.
// Sizes are in pixels at the description's PixelsPerInch; with Scaled on, the
// backend scales them to the screen's DPI.
#pragma once

#include <string>
#include <vector>

enum class TBorderStyle { bsSingle, bsSizeable };

// The title bar buttons; biSystemMenu brings the system menu and close box.
struct TBorderIcons {
  bool biSystemMenu = true;
  bool biMinimize = true;
  bool biMaximize = true;
};

enum class TColor { clBtnFace, clWindowText };

// The system picks the position; the form keeps its designed size.
enum class TPosition { poDefaultPosOnly };

struct TFontDescription {
  std::u16string Name = u"Tahoma";
  int Height = -11;  // negative: character height in pixels, without leading
  TColor Color = TColor::clWindowText;
  // The character height in pixels at the design DPI, whichever sign Height
  // has: what a toolkit that sizes fonts in pixels asks for.
  int PixelSize() const { return Height < 0 ? -Height : Height; }
};

struct TEditDescription {
  std::string Name;
  int Left = 0, Top = 0, Width = 121, Height = 21;
  int TabOrder = 0;
  // What a screen reader calls the field; nothing on screen shows it.
  std::u16string AccessibleName;
};

struct TFormDescription {
  std::u16string Caption;
  int ClientWidth = 0, ClientHeight = 0;
  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  TBorderIcons BorderIcons;
  TPosition Position = TPosition::poDefaultPosOnly;
  TColor Color = TColor::clBtnFace;
  TFontDescription Font;
  int PixelsPerInch = 96;  // the sizes above are at this DPI
  int TextHeight = 13;     // the design font's line height, kept with the resource
  bool Scaled = true;
  std::vector<TEditDescription> Edits;
};
