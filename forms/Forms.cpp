// SPDX-License-Identifier: MIT
#include "forms/Forms.h"

#include <algorithm>
#include <cstdlib>

#include "basics/Exception.h"
#include "basics/Utf8.h"
#include "forms/ApplicationTitle.h"
#include "forms/Peers.h"

// Connects forms and fields to the backend's peers and carries the program from start-up to exit.
// A form builds its peer, then its fields from that peer; text changes come back through
// layer::TextChanged to the field's OnChange. Handlers run inside Dispatch, which turns an
// escaping exception into a message box, while errors in start-up or in Run end the program
// through Abort. Work aside returns its outcome to the windows' thread, and a shared count of
// running work drives the busy sign.
TEdit::TEdit(FormPeer& form, const TEditDescription& description)
    : name_(description.Name), peer_(form.CreateEdit(*this, description)) {}

TEdit::~TEdit() = default;

std::u16string TEdit::Text() const { return peer_->Text(); }

std::size_t TEdit::Length() const { return peer_->Length(); }

void TEdit::SetText(std::u16string_view text) { peer_->SetText(text); }

void TEdit::Change() {
  if (OnChange) Application->Dispatch([this] { OnChange(*this); });
}

void layer::TextChanged(TEdit& owner) { owner.Change(); }

void layer::Dispatch(const std::function<void()>& handler) noexcept {
  Application->Dispatch(handler);
}

TForm::TForm(const TFormDescription& description) : peer_(backend::CreateFormPeer(description)) {
  for (const TEditDescription& edit : description.Edits) {
    edits_.push_back(std::make_unique<TEdit>(*peer_, edit));
  }
  // The first control in tab order takes the focus when the form opens.
  const auto first = std::min_element(
      description.Edits.begin(), description.Edits.end(),
      [](const TEditDescription& a, const TEditDescription& b) { return a.TabOrder < b.TabOrder; });
  // An empty description gives end() and no focus. On equal TabOrder the earlier field wins:
  // orders 2, 0, 0 pick index 1, which is also its place in edits_, filled in the same order.
  if (first != description.Edits.end()) {
    peer_->SetInitialFocus(
        edits_[static_cast<std::size_t>(first - description.Edits.begin())]->Peer());
  }
}

TForm::~TForm() = default;

TEdit& TForm::FindEdit(std::string_view name) {
  for (auto& edit : edits_) {
    if (edit->Name() == name) return *edit;
  }
  throw Exception("the form has no field named " + std::string(name));
}

void TForm::Show() { peer_->Show(); }

TApplication::TApplication()
    : Title(ApplicationTitle(backend::ModulePath(), backend::PathSeparator(), backend::LowerCase)) {
}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  try {
    backend::Initialize();
  } catch (...) {
    Abort(std::current_exception());
  }
}

FormPeer* TApplication::OwnerPeer() const { return mainForm_ ? &mainForm_->Peer() : nullptr; }

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  // The first form adopted becomes the main form. The pointer stays good as forms_ grows, since
  // only the owning pointers move.
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  RunEnd end = RunEnd::MainFormClosed;
  try {
    // With no form created, end keeps MainFormClosed and the program goes straight to shut-down.
    if (mainForm_) end = backend::Run(mainForm_->Peer());
  } catch (...) {
    Abort(std::current_exception());
  }
  if (end == RunEnd::HostLoopGoesOn) return;
  // The program ends with its main form. The forms go now, while the toolkit
  // they live in is still there; after main returns it may not be.
  DestroyForms();
  backend::Finalize();
}

void TApplication::DestroyForms() noexcept {
  // Cleared first, so that a message box shown while the forms are being destroyed gets no owner
  // instead of a dying one.
  mainForm_ = nullptr;
  forms_.clear();
}

void TApplication::Abort(std::exception_ptr error) noexcept {
  // Reported before the forms go, while the box can still have its owner and the toolkit is up.
  ShowException(error);
  DestroyForms();
  backend::Finalize();
  std::exit(1);
}

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowException(std::current_exception());
  }
}

void TApplication::ShowException(std::exception_ptr error) noexcept {
  try {
    std::u16string message = u"Unknown error";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = DecodeUtf8Lenient(e.what());
    } catch (...) {
    }
    backend::ShowMessageBox(message, Title, MessageIcon::Error, OwnerPeer());
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

namespace {
TApplication theApplication;
}

TApplication* const Application = &theApplication;

std::optional<AsideOutcome> layer::DoAsideStep(TAsideWork& work) noexcept {
  AsideOutcome outcome;
  try {
    // True means more steps remain, so there is no outcome yet.
    if (work.Step()) return std::nullopt;
    outcome.result = work.Result();
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

AsideOutcome layer::DoAsideWork(TAsideWork& work) noexcept {
  for (;;) {
    if (std::optional<AsideOutcome> outcome = DoAsideStep(work)) return std::move(*outcome);
  }
}

namespace {

// The work aside still running. The busy sign comes once some has run for
// this long, and goes when none is left: a check quicker than that shows
// nothing.
int asideRunning = 0;
constexpr unsigned kBusyAfterMs = 100;

void AsideEnded() {
  // With two works overlapping the count goes 1, 2, 1, 0: the first to end returns here, and the
  // second clears the sign.
  if (--asideRunning > 0) return;
  backend::StopTimer();
  backend::ShowBusy(false);
}

}  // namespace

void RunAside(std::unique_ptr<TAsideWork> work,
              std::function<void(std::optional<Text> result)> done) {
  if (asideRunning++ == 0) {
    backend::StartTimer(kBusyAfterMs, [] { backend::ShowBusy(asideRunning > 0); });
  }
  try {
    backend::RunAside(std::move(work), [done = std::move(done)](const AsideOutcome& outcome) {
      // Counted off before done runs, so work that done starts begins a fresh count and timer.
      AsideEnded();
      Application->Dispatch([&] {
        done(outcome.result);
        if (outcome.error) std::rethrow_exception(outcome.error);
      });
    });
  } catch (...) {
    // Takes back the count made above; otherwise it would never reach zero again and the busy sign
    // would stay.
    AsideEnded();
    throw;
  }
}

void ShowMessage(std::u16string_view text) {
  backend::ShowMessageBox(text, Application->Title, MessageIcon::None, Application->OwnerPeer());
}
