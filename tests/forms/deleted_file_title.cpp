// SPDX-License-Identifier: MIT
// Deletes its own file, then prints the application title: what a program
// whose file was deleted or replaced while it runs puts on its boxes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "forms/ApplicationTitle.h"
#include "forms/Peers.h"

int main() {
  std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe"));
  const std::u16string title =
      ApplicationTitle(backend::ModulePath(), backend::PathSeparator(), backend::LowerCase);
  std::printf("%s\n", std::string(title.begin(), title.end()).c_str());  // ASCII names only
  return 0;
}
