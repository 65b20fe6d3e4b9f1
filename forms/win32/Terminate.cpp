// SPDX-License-Identifier: MIT
// libstdc++'s default terminate handler prints the demangled type of the
// exception to standard error, which a GUI program does not have; its
// demangler alone is a sixth of Tolvane.exe. The layer already reports every
// error that escapes an event handler, so a terminate is a bug: end at once.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
