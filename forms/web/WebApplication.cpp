// SPDX-License-Identifier: MIT
// The web backend's application half: the page's own event loop, a modal
// <dialog> for the message box, work aside in a worker, and what the page's
// address tells.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "basics/Utf8.h"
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

void backend::ShowMessageBox(TextView text, TextView title, MessageIcon icon,
                             FormPeer* /*owner: the box is modal to the whole page*/) {
  tolvane_web_show_box(text.data(), Units(text), title.data(), Units(title),
                       icon == MessageIcon::Error);
}

// ---- Work aside -------------------------------------------------------------

namespace {
struct Job {
  TAsideWork work;
  Text input;
  AsideBack back;
};
}  // namespace

void backend::RunAside(TAsideWork work, Text input, AsideBack back) {
  auto* job = new Job{work, std::move(input), std::move(back)};
  tolvane_web_run_aside(reinterpret_cast<std::uintptr_t>(work), job->input.data(), Units(job->input), job);
}

// Only the page's own code calls these, with a job of ours.
void tolvane_aside_here(void* pointer) {
  std::unique_ptr<Job> job(static_cast<Job*>(pointer));
  job->back(layer::DoAsideWork(job->work, job->input));
}

void tolvane_aside_done(void* pointer, std::uint32_t* handed, int ok) {
  std::unique_ptr<Job> job(static_cast<Job*>(pointer));
  AsideOutcome outcome;
  outcome.ok = ok != 0;
  Text text = FromPage(handed);
  if (outcome.ok) {
    outcome.result = std::move(text);
  } else {
    outcome.error = EncodeUtf8(text);
  }
  job->back(outcome);
}

// The same program's copy in the worker, with the same functions at the same
// places: `work` is one of them, as the page's copy passed it.
std::uint32_t* tolvane_aside_run(std::uintptr_t work, const char16_t* input, int inputLength) {
  const AsideOutcome outcome =
      layer::DoAsideWork(reinterpret_cast<TAsideWork>(work), Text(input, static_cast<std::size_t>(inputLength)));
  const Text text = outcome.ok ? outcome.result : DecodeUtf8Lenient(outcome.error);
  auto* block = static_cast<std::uint32_t*>(std::malloc(8 + 2 * text.size()));
  if (!block) return nullptr;
  block[0] = outcome.ok ? 1 : 0;
  block[1] = static_cast<std::uint32_t>(text.size());
  std::memcpy(block + 2, text.data(), 2 * text.size());
  return block;
}

// ---- System queries ---------------------------------------------------------

// The page's path, from its address: the program's file is the page.
Text backend::ModulePath() { return FromPage(tolvane_web_page_path()); }

char16_t backend::PathSeparator() { return u'/'; }

Text backend::LowerCase(TextView text) {
  return FromPage(tolvane_web_lower_case(text.data(), Units(text)));
}
