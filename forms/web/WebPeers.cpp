// SPDX-License-Identifier: MIT
// The web backend's peers: a form is a panel in the page, a field is a text
// input in it (library_tolvane_forms.js builds both).
//
// The form description, field by field ([x] honoured, [ ] ignored, and why):
//  [x] Caption: the page's title, and a heading for screen readers
//  [x] ClientWidth: the panel's width in CSS pixels
//  [x] ClientHeight: the panel's height in CSS pixels
//  [ ] BorderStyle: a page has no window frame of its own; the browser's stands in
//  [ ] BorderIcons.biSystemMenu: the browser's tab or window closes the page
//  [ ] BorderIcons.biMinimize: the browser's own
//  [ ] BorderIcons.biMaximize: the browser's own
//  [ ] Position: the panel stands in the middle of the page
//  [ ] Color: the style sheet uses ButtonFace, the system colour clBtnFace names
//  [x] Font.Name: the panel's font family, sans-serif behind it
//  [x] Font.Height: the font's size in CSS pixels
//  [ ] Font.Color: the style sheet uses CanvasText, the system colour clWindowText names
//  [ ] PixelsPerInch: the browser scales CSS pixels to the screen
//  [ ] TextHeight: the font is sized from Height
//  [ ] Scaled: the browser scales every size itself
//  [ ] Edits.Name: the layer finds fields by it; the input needs none
//  [x] Edits.Left: the input's place in the panel
//  [x] Edits.Top: the input's place in the panel
//  [x] Edits.Width: the input's size
//  [x] Edits.Height: the input's size
//  [ ] Edits.TabOrder: the layer focuses the first field; Tab follows creation order
//  [x] Edits.AccessibleName: the input's aria-label
#include "forms/web/WebPeers.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "forms/Peers.h"

namespace {

// ---- The field --------------------------------------------------------------

// The fields by the number the page knows them by; a field's change event
// comes back with that number, and one that is no field's does nothing.
std::vector<TEdit*> fields;

int CreateField(int form, TEdit& owner, const TEditDescription& d) {
  const int field = tolvane_web_create_field(form, d.AccessibleName.data(), Units(d.AccessibleName),
                                             d.Left, d.Top, d.Width, d.Height);
  if (fields.size() <= static_cast<std::size_t>(field))
    fields.resize(static_cast<std::size_t>(field) + 1);
  fields[static_cast<std::size_t>(field)] = &owner;
  return field;
}

class WebEditPeer final : public EditPeer {
 public:
  WebEditPeer(int form, TEdit& owner, const TEditDescription& d)
      : field_(CreateField(form, owner, d)) {}
  ~WebEditPeer() override { fields[static_cast<std::size_t>(field_)] = nullptr; }
  WebEditPeer(const WebEditPeer&) = delete;
  WebEditPeer& operator=(const WebEditPeer&) = delete;
  ::Text Text() const override { return FromPage(tolvane_web_field_text(field_)); }
  std::size_t Length() const override {
    return static_cast<std::size_t>(tolvane_web_field_length(field_));
  }
  void SetText(TextView text) override {
    tolvane_web_set_field_text(field_, text.data(), Units(text));
  }
  int Field() const { return field_; }

 private:
  int field_;
};

// ---- The form ---------------------------------------------------------------

class WebFormPeer final : public FormPeer {
 public:
  // The panel keeps the designed size in CSS pixels, which the browser
  // scales with the screen's pixel ratio.
  explicit WebFormPeer(const TFormDescription& d)
      : form_(tolvane_web_create_form(d.Caption.data(), Units(d.Caption), d.Font.Name.data(),
                                      Units(d.Font.Name), d.ClientWidth, d.ClientHeight,
                                      d.Font.PixelSize())) {}
  void Show() override { tolvane_web_show_form(form_); }
  std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) override {
    return std::make_unique<WebEditPeer>(form_, owner, d);
  }
  void SetInitialFocus(EditPeer& edit) override {
    tolvane_web_set_initial_focus(static_cast<WebEditPeer&>(edit).Field());
  }

 private:
  int form_;
};

}  // namespace

// ---- What the page calls ----------------------------------------------------

// After each change of a field's text, with the field's number; any other
// value (a page script can call this too) is ignored.
void tolvane_field_changed(int field) {
  if (field >= 0 && static_cast<std::size_t>(field) < fields.size() &&
      fields[static_cast<std::size_t>(field)]) {
    layer::TextChanged(*fields[static_cast<std::size_t>(field)]);
  }
}

// ---- What the application half uses -----------------------------------------

std::unique_ptr<FormPeer> backend::CreateFormPeer(const TFormDescription& description) {
  return std::make_unique<WebFormPeer>(description);
}

Text FromPage(std::uint32_t* handed) {
  if (!handed) throw std::bad_alloc();
  Text text(reinterpret_cast<const char16_t*>(handed + 1), handed[0]);
  std::free(handed);
  return text;
}
