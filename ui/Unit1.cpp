// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "answer/AnswerCheck.h"
#include "answer/PuzzleWords.h"
#include "ui/Unit1Form.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(Form1Description()), edtPwd(FindEdit("edtPwd")) {
  edtPwd.OnChange = [this](TObject& sender) { edtPwdChange(sender); };
}

void TForm1::edtPwdChange(TObject& /*Sender*/) {
  // Only a text of the answer's length is read: a field of millions of
  // characters costs nothing per key.
  if (edtPwd.Length() == AnswerLength && AnswerMatches(edtPwd.Text())) ShowMessage(SuccessMessage());
}
