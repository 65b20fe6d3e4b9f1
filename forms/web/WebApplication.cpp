// SPDX-License-Identifier: MIT
// The web backend's application half: the page's own event loop, a modal
// <dialog> for the message box, work aside in a turn of its own, and what
// the page's address tells.
#include <functional>
#include <memory>
#include <utility>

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
  std::unique_ptr<TAsideWork> work;
  AsideBack back;
};
}  // namespace

void backend::RunAside(std::unique_ptr<TAsideWork> work, AsideBack back) {
  tolvane_web_run_aside(new Job{std::move(work), std::move(back)}, 1);
}

// Only the page's own code calls this, with a job of ours: a step, and the
// next in a turn of its own, until the work is done.
void tolvane_aside_here(void* pointer) {
  auto* job = static_cast<Job*>(pointer);
  std::optional<AsideOutcome> outcome = layer::DoAsideStep(*job->work);
  if (!outcome) return tolvane_web_run_aside(job, 0);
  std::unique_ptr<Job> done(job);
  done->work.reset();  // its memory back at once
  done->back(*outcome);
}

namespace {
std::function<void()> fire;
}  // namespace

void backend::StartTimer(unsigned ms, std::function<void()> then) {
  fire = std::move(then);
  tolvane_web_start_timer(static_cast<int>(ms));
}

void backend::StopTimer() {
  tolvane_web_stop_timer();
  fire = nullptr;
}

void tolvane_timer_fired() {
  if (fire) layer::Dispatch(std::exchange(fire, nullptr));
}

void backend::ShowBusy(bool on) { tolvane_web_show_busy(on ? 1 : 0); }

// ---- System queries ---------------------------------------------------------

// The page's path, from its address: the program's file is the page.
Text backend::ModulePath() { return FromPage(tolvane_web_page_path()); }

char16_t backend::PathSeparator() { return u'/'; }

Text backend::LowerCase(TextView text) {
  return FromPage(tolvane_web_lower_case(text.data(), Units(text)));
}
