// SPDX-License-Identifier: MIT
// A backend that shows nothing and records what the window layer asks of it,
// for tests of the layer's own rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/Peers.h"

struct RecordedBox {
  std::u16string text, title;
  MessageIcon icon;
  FormPeer* owner;
};

struct FakeBackend {
  std::vector<RecordedBox> boxes;
  // The name of the field each form was told to focus first, in order.
  std::vector<std::string> initialFocus;
  int finalized = 0;
  int asideRuns = 0;
  // Work aside held back, each to finish when the test calls it.
  bool holdAside = false;
  std::vector<std::function<void()>> heldAside;
  // The layer's timer, while it runs, and what it was set for.
  std::function<void()> timer;
  unsigned timerMs = 0;
  // Each busy sign shown (true) or taken away (false), in order.
  std::vector<bool> busy;
  RunEnd runEnd = RunEnd::MainFormClosed;  // what Run answers
  // Each box is also written to standard error, for death tests to match.
  bool boxesToStderr = false;
};

// The one fake behind the layer; each test starts from a fresh one.
FakeBackend& Fake();

// Where the fake says the program lies, for the application's title.
inline constexpr char16_t kFakeModulePath[] = u"/opt/games/PUZZLE.final";
