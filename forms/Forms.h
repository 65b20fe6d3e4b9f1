// SPDX-License-Identifier: MIT
// Our small window layer: an application object, forms built from a form
// description, single-line edit fields with a change event, the modal message
// box and the default error report. Written against this interface, a program
// runs unchanged on each backend (Win32, Qt 6 Widgets, a web page); the build
// picks the backend.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basics/Text.h"
#include "forms/AsideWork.h"
#include "forms/FormDescription.h"

class FormPeer;
class EditPeer;

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject& sender)>;

class TEdit : public TObject {
 public:
  TEdit(FormPeer& form, const TEditDescription& description);
  ~TEdit() override;

  const std::string& Name() const { return name_; }
  std::u16string Text() const;
  // In UTF-16 units; a field of millions of characters answers at once.
  std::size_t Length() const;
  void SetText(std::u16string_view text);  // raises OnChange, as typing does

  // Raised after every change of the text, however made; never while the
  // field is being created.
  TNotifyEvent OnChange;

  // Raises OnChange; a backend reaches it through layer::TextChanged.
  void Change();
  EditPeer& Peer() { return *peer_; }

 private:
  std::string name_;
  std::unique_ptr<EditPeer> peer_;
};

class TForm : public TObject {
 public:
  explicit TForm(const TFormDescription& description);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // The field the description names; throws Exception if none.
  TEdit& FindEdit(std::string_view name);
  void Show();
  FormPeer& Peer() { return *peer_; }

 private:
  std::unique_ptr<FormPeer> peer_;
  // After peer_, so destroyed first: a field's peer goes while its form's
  // stands (else Qt deletes a QLineEdit twice, Win32 keeps a dangling entry).
  std::vector<std::unique_ptr<TEdit>> edits_;
};

class TApplication : public TObject {
 public:
  TApplication();
  ~TApplication() override;

  // Until Run starts dispatching, an error ends the program: it is reported
  // by the default error report, then the program exits with code 1.
  void Initialize();
  // The main form carries its own taskbar button; the layer has no hidden
  // application window to give it to, so this only records the wish.
  bool MainFormOnTaskBar = false;
  // Derived from the executable's file name when the application object is
  // created; message boxes carry it.
  std::u16string Title;

  template <class Form>
  void CreateForm(Form*& reference) {
    try {
      auto form = std::make_unique<Form>();
      reference = form.get();
      AdoptForm(std::move(form));
    } catch (...) {
      Abort(std::current_exception());
    }
  }
  TForm* MainForm() const { return mainForm_; }
  // The window that message boxes belong to: the main form, while there is one.
  FormPeer* OwnerPeer() const;

  // Shows the main form and dispatches events until it is closed; then
  // destroys the forms. In a web page it returns once the form is shown, and
  // the page's own event loop goes on dispatching.
  void Run();

  // Runs an event handler; an error escaping it is reported, not passed on,
  // so that no exception crosses the toolkit's event loop.
  void Dispatch(const std::function<void()>& handler) noexcept;
  // The default error report: the error's message in a box titled with
  // Title, with an error icon and an OK button.
  void ShowException(std::exception_ptr error) noexcept;

 private:
  // Reports an error that no event loop is there to survive, and ends the
  // program with exit code 1.
  [[noreturn]] void Abort(std::exception_ptr error) noexcept;
  void DestroyForms() noexcept;
  void AdoptForm(std::unique_ptr<TForm> form);
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
};

extern TApplication* const Application;

// Work that takes long, run away from the windows: its steps run on a thread
// of their own (in a page, which has one thread, each in a turn of its own,
// the first once the windows are drawn, so that keys are drawn between
// them), and `done` then gets its result on the windows' thread, as an event.
// If a step throws, `done` gets nothing and the error is then reported, as an
// event handler's is. The windows stay live meanwhile; once work has run for
// about 100 ms the mouse pointer shows the program is busy, and nothing else
// on screen changes.
void RunAside(std::unique_ptr<TAsideWork> work,
              std::function<void(std::optional<Text> result)> done);

// The standard message box: one OK button, no icon, titled with the
// application's Title, centred on the screen, modal to the whole application.
// Returns when the user has dismissed it.
void ShowMessage(std::u16string_view text);
