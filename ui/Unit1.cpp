// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "answer/AnswerCheck.h"
#include "answer/PuzzleWords.h"
#include "answer/Sealed.h"
#include "ui/Unit1Form.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : TForm(Form1Description()), edtPwd(FindEdit("edtPwd")), sealed_(ThisPuzzleIsSealed()) {
  edtPwd.OnChange = [this](TObject& sender) { edtPwdChange(sender); };
}

void TForm1::edtPwdChange(TObject& /*Sender*/) {
  // Only a text of the answer's length is read: a field of millions of
  // characters costs nothing per key.
  if (edtPwd.Length() != AnswerLength) return;
  if (sealed_) {
    waiting_.push_back(edtPwd.Text());
    if (!checking_) CheckNext();
  } else if (AnswerMatches(edtPwd.Text())) {
    ShowMessage(SuccessMessage());
  }
}

namespace {

// A sealed puzzle's check, as work aside, a slice of Argon2id's memory a
// step: the message for the answer, an empty text for any other (no message
// is empty).
class SealCheck : public TAsideWork {
 public:
  explicit SealCheck(Text text) : text_(std::move(text)) {}

  bool Step() override {
    if (!derivation_)
      derivation_ = std::make_unique<SealDerivation>(text_, seal_.parameters, seal_.salt);
    return derivation_->Step();
  }
  Text Result() override { return OpenSeal(seal_, derivation_->Key()).value_or(Text()); }

 private:
  Text text_;
  Seal seal_ = *BuiltInSeal();
  std::unique_ptr<SealDerivation> derivation_;
};

}  // namespace

void TForm1::CheckNext() {
  if (waiting_.empty()) return;
  checking_ = true;
  Text next = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  RunAside(std::make_unique<SealCheck>(std::move(next)), [this](std::optional<Text> message) {
    SealedChecked(message && !message->empty() ? message : std::nullopt);
  });
}

// The box first, modal as the usual kind's: the texts typed meanwhile are
// checked once it is dismissed.
void TForm1::SealedChecked(const std::optional<Text>& message) {
  checking_ = false;
  if (message) ShowMessage(*message);
  CheckNext();
}
