// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "answer/AnswerCheck.h"
#include "answer/PuzzleWords.h"
#include "ui/Unit1Form.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(Form1Description()), edtPwd(FindEdit("edtPwd")), seal_(BuiltInSeal()) {
  edtPwd.OnChange = [this](TObject& sender) { edtPwdChange(sender); };
}

void TForm1::edtPwdChange(TObject& /*Sender*/) {
  ++change_;
  waiting_.reset();
  // Only a text of the answer's length is read: a field of millions of
  // characters costs nothing per key.
  if (edtPwd.Length() != AnswerLength) return;
  if (seal_) {
    CheckSealed(edtPwd.Text());
  } else if (AnswerMatches(edtPwd.Text())) {
    ShowMessage(SuccessMessage());
  }
}

void TForm1::CheckSealed(Text text) {
  if (checking_) {
    waiting_ = std::move(text);
    return;
  }
  checking_ = true;
  RunAside([this, text = std::move(text), seal = *seal_, change = change_]() -> std::function<void()> {
    try {
      return [this, change, message = OpenSealedAnswer(text, seal)] { SealedChecked(change, message); };
    } catch (...) {
      // Reported; the next text is checked all the same.
      return [this, change, error = std::current_exception()] {
        SealedChecked(change, std::nullopt);
        std::rethrow_exception(error);
      };
    }
  });
}

void TForm1::SealedChecked(unsigned change, const std::optional<Text>& message) {
  checking_ = false;
  if (waiting_) {
    Text next = std::move(*waiting_);
    waiting_.reset();
    CheckSealed(std::move(next));
  }
  if (change == change_ && message) ShowMessage(*message);
}
