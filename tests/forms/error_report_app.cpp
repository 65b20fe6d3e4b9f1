// SPDX-License-Identifier: MIT
// Tolvane with a case conversion that fails the first time, as the system's
// would: drives a backend's default error report end to end (Win32, web).
#include "answer/CaseMapping.h"
#include "answer/OsError.h"
#include "forms/Forms.h"
#include "ui/Unit1.h"

namespace {

class RefusingOnce final : public CaseMapping {
 public:
  void Map(TextView text, LetterCase letterCase, char16_t* out) const override {
    if (!refused_) {
      refused_ = true;
      throw OsError(5, u"Access is denied.");
    }
    SystemCaseMapping().Map(text, letterCase, out);
  }

 private:
  mutable bool refused_ = false;
};

}  // namespace

int main() {
  static const RefusingOnce refusing;
  // For the whole run: in a web page, main returns while the page goes on.
  static const CaseMappingOverride override(refusing);
  Application->Initialize();
  Application->MainFormOnTaskBar = true;
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
