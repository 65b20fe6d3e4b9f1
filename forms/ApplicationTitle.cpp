// SPDX-License-Identifier: MIT
#include "forms/ApplicationTitle.h"

// Narrows a view of the path to the bare name, then builds the title from it.
std::u16string ApplicationTitle(std::u16string_view modulePath, char16_t separator,
                                LowerCaseFunction lowerCase) {
  // With no separator, npos + 1 wraps to 0 and keeps the whole path.
  std::u16string_view name = modulePath.substr(modulePath.find_last_of(separator) + 1);
  name = name.substr(0, name.find(u'.'));
  // front() below needs at least one character.
  if (name.empty()) return {};
  std::u16string title(1, name.front());
  title += lowerCase(name.substr(1));
  return title;
}
