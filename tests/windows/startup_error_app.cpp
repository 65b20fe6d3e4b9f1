// SPDX-License-Identifier: MIT
// A program whose main form fails while it is being created, before the
// message loop: its code asks for a field its description does not have.
#include "forms/Forms.h"
#include "ui/Unit1Form.h"

class TBrokenForm : public TForm {
 public:
  TBrokenForm() : TForm(Form1Description()), edtMissing(FindEdit("edtMissing")) {}
  TEdit& edtMissing;
};

TBrokenForm* BrokenForm = nullptr;

int main() {
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(BrokenForm);
  Application->Run();
  return 0;
}
