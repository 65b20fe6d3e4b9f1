// SPDX-License-Identifier: MIT
#include "tests/forms/FakeBackend.h"

#include <cstdio>
#include <memory>

#include "basics/Utf8.h"
#include "forms/Forms.h"

namespace {

class FakeEditPeer final : public EditPeer {
 public:
  FakeEditPeer(TEdit& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  std::u16string Text() const override { return text_; }
  std::size_t Length() const override { return text_.size(); }
  // As a real field does: every change raises the owner's event.
  void SetText(std::u16string_view text) override {
    text_ = text;
    layer::TextChanged(owner_);
  }
  const std::string& Name() const { return name_; }

 private:
  TEdit& owner_;
  std::string name_;
  std::u16string text_;
};

class FakeFormPeer final : public FormPeer {
 public:
  void Show() override {}
  std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) override {
    return std::make_unique<FakeEditPeer>(owner, d.Name);
  }
  void SetInitialFocus(EditPeer& edit) override {
    Fake().initialFocus.push_back(static_cast<FakeEditPeer&>(edit).Name());
  }
};

}  // namespace

FakeBackend& Fake() {
  static FakeBackend fake;  // constructed on first use: the layer asks during static start-up
  return fake;
}

std::unique_ptr<FormPeer> backend::CreateFormPeer(const TFormDescription&) {
  return std::make_unique<FakeFormPeer>();
}

void backend::Initialize() {}

void backend::Finalize() { ++Fake().finalized; }

RunEnd backend::Run(FormPeer& mainForm) {
  mainForm.Show();
  return Fake().runEnd;
}

void backend::ShowMessageBox(TextView text, TextView title, MessageIcon icon, FormPeer* owner) {
  Fake().boxes.push_back({Text(text), Text(title), icon, owner});
  if (Fake().boxesToStderr) {
    std::fprintf(stderr, "box: %s\n", EncodeUtf8(text).c_str());
  }
}

// At once, on the caller's thread, unless a test holds it back to finish it
// later: the layer's own rules are what is tested.
void backend::RunAside(std::unique_ptr<TAsideWork> work, AsideBack back) {
  ++Fake().asideRuns;
  if (Fake().holdAside) {
    Fake().heldAside.push_back([work = std::shared_ptr<TAsideWork>(std::move(work)),
                                back = std::move(back)] { back(layer::DoAsideWork(*work)); });
    return;
  }
  back(layer::DoAsideWork(*work));
}

void backend::StartTimer(unsigned ms, std::function<void()> fire) {
  Fake().timerMs = ms;
  Fake().timer = std::move(fire);
}

void backend::StopTimer() { Fake().timer = nullptr; }

void backend::ShowBusy(bool on) { Fake().busy.push_back(on); }

Text backend::ModulePath() { return kFakeModulePath; }

char16_t backend::PathSeparator() { return u'/'; }

// Enough for the title: ASCII letters only.
Text backend::LowerCase(TextView text) {
  Text lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}
