// SPDX-License-Identifier: MIT
// The browser backend of the window layer: the form is a panel in the page,
// its fields are text inputs, the message box is a modal <dialog>. The page's
// side lives in forms.js; this file calls it and takes its change events.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Forms.h"
#include "forms/Peers.h"

namespace {

// Texts cross as UTF-16 code units, lone surrogates and all: a JavaScript
// string is that already.
EM_JS(void, web_offer, (const char16_t* text, int length), {
  TolvaneForms.offer(HEAPU16.subarray(text >> 1, (text >> 1) + length));
});
EM_JS(int, web_pending_length, (), { return TolvaneForms.pending.length; });
EM_JS(void, web_take_pending, (char16_t* out), {
  const text = TolvaneForms.take();
  for (let i = 0; i < text.length; i++) HEAPU16[(out >> 1) + i] = text.charCodeAt(i);
});

EM_JS(int, web_create_form, (int width, int height, int fontPixels), {
  const caption = TolvaneForms.take();
  return TolvaneForms.createForm(caption, TolvaneForms.take(), width, height, fontPixels);
});
EM_JS(int, web_create_field, (int form, int left, int top, int width, int height), {
  return TolvaneForms.createField(form, TolvaneForms.take(), left, top, width, height);
});
EM_JS(void, web_field_text, (int field), { TolvaneForms.offerText(field); });
EM_JS(int, web_field_length, (int field), { return TolvaneForms.fields[field].value.length; });
EM_JS(void, web_set_field_text, (int field), { TolvaneForms.setText(field, TolvaneForms.take()); });
EM_JS(void, web_set_initial_focus, (int field), { TolvaneForms.setInitialFocus(field); });
EM_JS(void, web_show_form, (int form), { TolvaneForms.showForm(form); });
EM_JS(void, web_show_box, (bool error), {
  const title = TolvaneForms.take();
  TolvaneForms.showBox(title, TolvaneForms.take(), error);
});
EM_JS(void, web_offer_page_path, (), { TolvaneForms.offerPagePath(); });
EM_JS(void, web_offer_lower_case, (), { TolvaneForms.offer(TolvaneForms.take().toLowerCase()); });
EM_JS(void, web_offer_utf8, (const char* text, int length), {
  TolvaneForms.offer(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});

void Offer(std::u16string_view text) { web_offer(text.data(), static_cast<int>(text.size())); }

std::u16string Take() {
  std::u16string text(static_cast<std::size_t>(web_pending_length()), u'\0');
  web_take_pending(text.data());
  return text;
}

// The fields by the number the page knows them by; a field's change event
// comes back with that number, and one that is no field's does nothing.
std::vector<TEdit*> fields;

int Create(int form, TEdit& owner, const TEditDescription& d) {
  Offer(d.AccessibleName);
  const int field = web_create_field(form, d.Left, d.Top, d.Width, d.Height);
  if (fields.size() <= static_cast<std::size_t>(field)) fields.resize(static_cast<std::size_t>(field) + 1);
  fields[static_cast<std::size_t>(field)] = &owner;
  return field;
}

class WebEditPeer final : public EditPeer {
 public:
  WebEditPeer(int form, TEdit& owner, const TEditDescription& d) : field_(Create(form, owner, d)) {}
  ~WebEditPeer() override { fields[static_cast<std::size_t>(field_)] = nullptr; }
  WebEditPeer(const WebEditPeer&) = delete;
  WebEditPeer& operator=(const WebEditPeer&) = delete;
  std::u16string Text() const override {
    web_field_text(field_);
    return Take();
  }
  std::size_t Length() const override { return static_cast<std::size_t>(web_field_length(field_)); }
  void SetText(std::u16string_view text) override {
    Offer(text);
    web_set_field_text(field_);
  }
  int Field() const { return field_; }

 private:
  int field_;
};

class WebFormPeer final : public FormPeer {
 public:
  explicit WebFormPeer(const TFormDescription& d) {
    // The panel keeps the designed size in CSS pixels, which the browser
    // scales with the screen's pixel ratio.
    Offer(d.Caption);
    Offer(d.Font.Name);
    form_ = web_create_form(d.ClientWidth, d.ClientHeight,
                            d.Font.Height < 0 ? -d.Font.Height : d.Font.Height);
  }
  void Show() override { web_show_form(form_); }
  std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) override {
    return std::make_unique<WebEditPeer>(form_, owner, d);
  }
  void SetInitialFocus(EditPeer& edit) override {
    web_set_initial_focus(static_cast<WebEditPeer&>(edit).Field());
  }

 private:
  int form_ = 0;
};

}  // namespace

// Called by the page after each change of a field's text, with the field's
// number; any other value (a page script can call this too) is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void tolvane_field_changed(int field) {
  if (field >= 0 && static_cast<std::size_t>(field) < fields.size() && fields[static_cast<std::size_t>(field)]) {
    fields[static_cast<std::size_t>(field)]->Change();
  }
}

namespace platform {

std::unique_ptr<FormPeer> CreateFormPeer(const TFormDescription& description) {
  return std::make_unique<WebFormPeer>(description);
}

void Initialize() {}

void Finalize() {}

bool Run(FormPeer& mainForm) {
  mainForm.Show();
  return false;  // the page's event loop dispatches from here on
}

void ShowMessageBox(std::u16string_view text, std::u16string_view title, MessageIcon icon,
                    FormPeer* /*owner: the box is modal to the whole page*/) {
  Offer(title);
  Offer(text);
  web_show_box(icon == MessageIcon::Error);
}

// The page's path, from its address: the program's file is the page.
std::u16string ModulePath() {
  web_offer_page_path();
  return Take();
}

char16_t PathSeparator() { return u'/'; }

std::u16string LowerCase(std::u16string_view text) {
  Offer(text);
  web_offer_lower_case();
  return Take();
}

std::u16string FromUtf8(std::string_view text) {
  web_offer_utf8(text.data(), static_cast<int>(text.size()));
  return Take();
}

}  // namespace platform
