// SPDX-License-Identifier: MIT
// GoogleTest's Notification for the Win32 threads flavour of mingw-w64, whose
// libstdc++ has no std::mutex to build GoogleTest's own: a manual-reset event
// does the same. Force-included before GoogleTest's headers.
#pragma once

#include <windows.h>

namespace testing::internal {

class Notification {
 public:
  Notification() : event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Notification() { CloseHandle(event_); }
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { SetEvent(event_); }
  void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

 private:
  HANDLE event_;
};

}  // namespace testing::internal

#define GTEST_HAS_NOTIFICATION_ 1
