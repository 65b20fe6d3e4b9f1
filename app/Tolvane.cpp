// SPDX-License-Identifier: MIT
// Tolvane: brings up the application object, creates the main window and runs
// until that window is closed.
#include "forms/Forms.h"
#include "ui/Unit1.h"

int main() {
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
