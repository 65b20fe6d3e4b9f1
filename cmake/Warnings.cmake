# SPDX-License-Identifier: MIT
# Compiler warnings for the project's own targets (link tolvane_warnings).
add_library(tolvane_warnings INTERFACE)
target_compile_options(tolvane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  $<$<BOOL:${TOLVANE_WERROR}>:-Werror>)
