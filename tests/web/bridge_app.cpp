// SPDX-License-Identifier: MIT
// A page that sends texts across the web bridge and says what came back.
// When its field says "send", it sets the field to a text of odd UTF-16
// units (program to page); after every change it reads the field (page to
// program) and shows what it read, unit by unit, in a box titled with the
// application's title (from the page's address and the page's lower-case
// mapping).
#include <cstdint>
#include <cstdio>
#include <string>

#include "forms/Forms.h"

namespace {

// Lone surrogates of both halves, a pair, a CJK character and ASCII.
constexpr char16_t kSent[] = u"A\xD800\U0001F600\u4E2D\xDFFFz";

// Up to 32 units as hex; a longer text as its length and a sum that weighs
// each unit by its position, which the test computes the same way.
std::u16string Describe(const std::u16string& text, std::size_t length) {
  std::string out = std::to_string(text.size()) + " units (length " + std::to_string(length) + "):";
  if (text.size() <= 32) {
    for (char16_t unit : text) {
      char hex[6];
      std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(unit));
      out += hex;
    }
  } else {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      sum += static_cast<std::uint32_t>(i + 1) * text[i];
    out += " sum " + std::to_string(sum);
  }
  return std::u16string(out.begin(), out.end());
}

TFormDescription ProbeDescription() {
  TFormDescription d;
  d.Caption = u"Bridge \u6865";
  d.ClientWidth = 265;
  d.ClientHeight = 39;
  d.Edits = {{.Name = "edtProbe", .Left = 8, .Top = 8, .Width = 247, .Height = 21}};
  return d;
}

class TProbe : public TForm {
 public:
  TProbe() : TForm(ProbeDescription()) {
    FindEdit("edtProbe").OnChange = [](TObject& sender) {
      auto& edit = static_cast<TEdit&>(sender);
      if (edit.Text() == u"send") {
        edit.SetText(kSent);  // raises this event again, with what the page now holds
      } else {
        ShowMessage(Describe(edit.Text(), edit.Length()));
      }
    };
  }
};

TProbe* Probe = nullptr;

}  // namespace

int main() {
  Application->Initialize();
  Application->CreateForm(Probe);
  Application->Run();
}
