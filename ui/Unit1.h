// SPDX-License-Identifier: MIT
// Unit1: the program's only window, a fixed-size form with one entry field.
// Every change of the field's text runs the answer check; the answer gets the
// success message, anything else gets nothing at all.
#pragma once

#include "forms/Forms.h"

class TForm1 : public TForm {
 public:
  TForm1();

  TEdit& edtPwd;
  void edtPwdChange(TObject& Sender);
};

extern TForm1* Form1;
