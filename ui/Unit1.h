// SPDX-License-Identifier: MIT
// Unit1: the program's only window, a fixed-size form with one entry field.
// Every change of the field's text runs the answer check; the answer gets the
// success message, anything else gets nothing at all. A sealed puzzle's check
// takes a fraction of a second, so it runs aside: one at a time, only the
// latest text waiting, and a result for a text since changed is dropped.
#pragma once

#include <optional>

#include "forms/Forms.h"

class TForm1 : public TForm {
 public:
  TForm1();

  TEdit& edtPwd;
  void edtPwdChange(TObject& Sender);

 private:
  void CheckSealed(Text text);
  void SealedChecked(unsigned change, const std::optional<Text>& message);

  const bool sealed_;
  unsigned change_ = 0;  // counts the field's changes
  bool checking_ = false;
  std::optional<Text> waiting_;
};

extern TForm1* Form1;
