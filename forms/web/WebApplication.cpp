// SPDX-License-Identifier: MIT
// The web backend's application half: the page's own event loop, a modal
// <dialog> for the message box, and what the page's address tells.
#include <emscripten.h>

#include "forms/Peers.h"
#include "forms/web/WebPeers.h"

// ---- Start-up and shut-down -------------------------------------------------

// The page was ready before the program started, and outlives it.
void backend::Initialize() {}

void backend::Finalize() {}

// ---- The loop ---------------------------------------------------------------

RunEnd backend::Run(FormPeer& mainForm) {
  mainForm.Show();
  return RunEnd::HostLoopGoesOn;
}

// ---- The message box --------------------------------------------------------

namespace {

EM_JS(void, web_show_box,
      (const char16_t* text, int textLength, const char16_t* title, int titleLength, bool error), {
        TolvaneForms.showBox(TolvaneForms.fromProgram(title, titleLength),
                             TolvaneForms.fromProgram(text, textLength), error);
      });

}  // namespace

void backend::ShowMessageBox(TextView text, TextView title, MessageIcon icon,
                             FormPeer* /*owner: the box is modal to the whole page*/) {
  web_show_box(text.data(), Units(text), title.data(), Units(title), icon == MessageIcon::Error);
}

// ---- System queries ---------------------------------------------------------

namespace {

EM_JS(std::uint32_t*, web_page_path, (),
      { return TolvaneForms.toProgram(TolvaneForms.pagePath()); });
EM_JS(std::uint32_t*, web_lower_case, (const char16_t* text, int length),
      { return TolvaneForms.toProgram(TolvaneForms.fromProgram(text, length).toLowerCase()); });

}  // namespace

// The page's path, from its address: the program's file is the page.
Text backend::ModulePath() { return FromPage(web_page_path()); }

char16_t backend::PathSeparator() { return u'/'; }

Text backend::LowerCase(TextView text) {
  return FromPage(web_lower_case(text.data(), Units(text)));
}
