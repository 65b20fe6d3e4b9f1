// SPDX-License-Identifier: MIT
// The seam between the window layer and its backend, both ways. Forms.cpp is
// written against this header alone; each backend (win32/, qt/, web/)
// provides the first half and calls only the second, and nothing above the
// layer sees it.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basics/Text.h"
#include "forms/AsideWork.h"
#include "forms/FormDescription.h"

// A field of the layer's, to a backend only a handle to give back to
// layer::TextChanged.
class TEdit;

// Work aside (Forms.h's RunAside) and what came of it: its result, or the
// error it threw.
struct AsideOutcome {
  std::optional<Text> result;
  std::exception_ptr error;
};
using AsideBack = std::function<void(const AsideOutcome& outcome)>;

// ==== What a backend provides ================================================

// ---- The peers: the backend's half of each form and field -------------------

class EditPeer {
 public:
  virtual ~EditPeer() = default;
  virtual ::Text Text() const = 0;
  // The text's length in UTF-16 units, without reading the text.
  virtual std::size_t Length() const = 0;
  virtual void SetText(TextView text) = 0;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void Show() = 0;
  // Builds the field; from then on the peer calls layer::TextChanged(owner)
  // after each change of its text, and never before.
  virtual std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) = 0;
  // Gives the keyboard focus to this field when the form is activated.
  virtual void SetInitialFocus(EditPeer& edit) = 0;
};

// ---- The application and the system -----------------------------------------

enum class MessageIcon { None, Error };

// How the backend's Run came back.
enum class RunEnd {
  MainFormClosed,  // the program is over: the layer destroys the forms
  HostLoopGoesOn,  // a web page: the form is shown, and the page's own event
                   // loop dispatches from here on, as long as the page lives
};

namespace backend {

std::unique_ptr<FormPeer> CreateFormPeer(const TFormDescription& description);

// Start-up and shut-down. Finalize releases what Initialize set up, once
// every form is gone.
void Initialize();
void Finalize();

// Shows the main form and dispatches events.
RunEnd Run(FormPeer& mainForm);

// A box modal to the whole program, whatever window is active, owned by
// `owner` when there is one.
void ShowMessageBox(TextView text, TextView title, MessageIcon icon, FormPeer* owner);

// Runs layer::DoAsideWork(work) on a thread of its own (a page: its steps by
// layer::DoAsideStep, each in a turn of its own), then calls `back` with what
// it gave, on the windows' thread. When to show that the program is busy is
// the layer's to say.
void RunAside(std::unique_ptr<TAsideWork> work, AsideBack back);

// One timer: `fire` is called once on the windows' thread after about `ms`
// milliseconds, unless StopTimer comes first. Starting it again replaces it.
void StartTimer(unsigned ms, std::function<void()> fire);
void StopTimer();

// Shows, or no longer, that the program is busy: the mouse pointer, and in a
// page a sign a touch screen shows too.
void ShowBusy(bool on);

// For the application's title: the running program's full path, its
// directory separator, and the system's lower-case mapping.
Text ModulePath();
char16_t PathSeparator();
Text LowerCase(TextView text);

}  // namespace backend

// ==== What a backend calls ===================================================

namespace layer {

// After each change of a field's text, however made: raises its OnChange.
void TextChanged(TEdit& owner);

// Runs work aside, on whatever thread the backend gives it: never throws.
// DoAsideWork runs every step; DoAsideStep one, and gives what came of the
// work once it is done or has failed.
AsideOutcome DoAsideWork(TAsideWork& work) noexcept;
std::optional<AsideOutcome> DoAsideStep(TAsideWork& work) noexcept;

// Runs the handler of a toolkit event as the layer runs every event: an error
// escaping it is reported, not passed on through the toolkit's loop.
void Dispatch(const std::function<void()>& handler) noexcept;

}  // namespace layer
