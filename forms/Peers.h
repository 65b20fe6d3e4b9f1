// SPDX-License-Identifier: MIT
// What a backend provides behind the forms layer. Each backend (win32/, qt/, web/)
// implements these classes and functions; nothing above the layer sees them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "forms/FormDescription.h"

class TEdit;
class TForm;

class EditPeer {
 public:
  virtual ~EditPeer() = default;
  virtual std::u16string Text() const = 0;
  // The text's length in UTF-16 units, without reading the text.
  virtual std::size_t Length() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
};

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void Show() = 0;
  // Builds the field; from then on the peer calls owner.Change() after each
  // change of its text.
  virtual std::unique_ptr<EditPeer> CreateEdit(TEdit& owner, const TEditDescription& d) = 0;
  // Gives the keyboard focus to this field when the form is activated.
  virtual void SetInitialFocus(EditPeer& edit) = 0;
};

enum class MessageIcon { None, Error };

namespace platform {

std::unique_ptr<FormPeer> CreateFormPeer(const TFormDescription& description);
void Initialize();
// Releases what Initialize set up, once every form is gone.
void Finalize();
// Shows the main form and dispatches events until it is closed; then true.
// Where the host's own event loop goes on after the program's entry returns
// (a web page), it shows the form and returns false at once: the forms then
// live as long as the page.
bool Run(FormPeer& mainForm);
// Shows a box modal to the whole program, whatever window is active, owned by
// `owner` when there is one.
void ShowMessageBox(std::u16string_view text, std::u16string_view title, MessageIcon icon,
                    FormPeer* owner);

// The running executable's full path, its directory separator, and the
// system's lower-case mapping, for the application title.
std::u16string ModulePath();
char16_t PathSeparator();
std::u16string LowerCase(std::u16string_view text);

std::u16string FromUtf8(std::string_view text);

}  // namespace platform
