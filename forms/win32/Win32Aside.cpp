// SPDX-License-Identifier: MIT
// Work aside on Win32: a thread per piece of work, its result posted back to
// a message-only window of ours, which the message loop (or a box's modal
// loop) dispatches on the windows' thread. The layer's timer is a timer on
// that window; its busy sign, the pointer our windows set.
#include <windows.h>

#include <functional>
#include <memory>
#include <utility>

#include "forms/win32/Win32Peers.h"

namespace {

constexpr UINT kWmAsideDone = WM_APP + 1;
constexpr UINT_PTR kLayerTimer = 1;

struct Job {
  std::unique_ptr<TAsideWork> work;
  AsideBack back;
  AsideOutcome outcome;
};

HWND postbox = nullptr;
bool busy = false;
std::function<void()> fire;

// Asks the window under the pointer, if it is ours, to set the pointer again.
void RefreshPointer() {
  POINT at;
  if (!GetCursorPos(&at)) return;
  HWND under = WindowFromPoint(at);
  DWORD process = 0;
  if (!under || (GetWindowThreadProcessId(under, &process), process != GetCurrentProcessId()))
    return;
  const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

LRESULT CALLBACK PostboxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kLayerTimer) {
    KillTimer(window, kLayerTimer);
    if (fire) layer::Dispatch(std::exchange(fire, nullptr));
    return 0;
  }
  if (message == kWmAsideDone) {
    // Only our own threads post this, with a job we made.
    std::unique_ptr<Job> job(reinterpret_cast<Job*>(lParam));
    job->back(job->outcome);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND Postbox() {
  if (postbox) return postbox;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PostboxProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"WorkAside";
  if (!RegisterClassExW(&wc)) Fail("RegisterClassExW");
  postbox = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, nullptr);
  if (!postbox) Fail("CreateWindowExW");
  return postbox;
}

DWORD WINAPI RunJob(void* parameter) {
  auto* job = static_cast<Job*>(parameter);
  job->outcome = layer::DoAsideWork(*job->work);
  job->work.reset();  // its memory back at once
  // The window lives as long as the program: the post cannot fail but for a
  // full queue, and then the result is dropped with the job.
  if (!PostMessageW(postbox, kWmAsideDone, 0, reinterpret_cast<LPARAM>(job))) delete job;
  return 0;
}

}  // namespace

bool AsideBusy() { return busy; }

void backend::RunAside(std::unique_ptr<TAsideWork> work, AsideBack back) {
  Postbox();  // made before any thread may post to it
  auto job = std::make_unique<Job>(Job{std::move(work), std::move(back), {}});
  HANDLE thread = CreateThread(nullptr, 0, RunJob, job.get(), 0, nullptr);
  if (!thread) Fail("CreateThread");
  job.release();
  CloseHandle(thread);
}

void backend::StartTimer(unsigned ms, std::function<void()> then) {
  fire = std::move(then);
  if (!SetTimer(Postbox(), kLayerTimer, ms, nullptr)) Fail("SetTimer");
}

void backend::StopTimer() {
  if (postbox) KillTimer(postbox, kLayerTimer);
  fire = nullptr;
}

void backend::ShowBusy(bool on) {
  if (busy == on) return;
  busy = on;
  RefreshPointer();
}
