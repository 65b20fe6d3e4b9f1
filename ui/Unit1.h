// SPDX-License-Identifier: MIT
// Unit1: the program's only window, a fixed-size form with one entry field.
// Every change of the field's text runs the answer check; the answer gets the
// success message, anything else gets nothing at all. A sealed puzzle's check
// takes a fraction of a second, so it runs aside: one at a time, every text
// of the answer's length the field held, in order, none skipped for a newer
// one; the answer opens the box whatever was typed since, as the usual kind
// opens it at once.
#pragma once

#include <optional>
#include <vector>

#include "forms/Forms.h"

class TForm1 : public TForm {
 public:
  TForm1();

  TEdit& edtPwd;
  void edtPwdChange(TObject& Sender);

 private:
  void CheckNext();
  void SealedChecked(const std::optional<Text>& message);

  const bool sealed_;
  bool checking_ = false;
  std::vector<Text> waiting_;  // the texts still to check, oldest first (a few, as typed)
};

extern TForm1* Form1;
