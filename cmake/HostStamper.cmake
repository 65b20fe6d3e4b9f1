# SPDX-License-Identifier: MIT
# tolvane-stamp built for the machine that builds, in a cross build: the
# Windows build's last step writes Tolvane.exe's PE checksum with it (LLD 14
# writes none), the same code that writes it when a release file is stamped.
find_program(TOLVANE_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(TOLVANE_HOST_STAMPER "${PROJECT_BINARY_DIR}/host/tolvane-stamp")
set(sources tools/tolvane-stamp.cpp tools/Stamp.cpp tools/Base64.cpp)
list(TRANSFORM sources PREPEND "${PROJECT_SOURCE_DIR}/")
add_custom_command(OUTPUT "${TOLVANE_HOST_STAMPER}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/host"
  COMMAND "${TOLVANE_HOST_CXX}" -std=c++20 -O2 "-I${PROJECT_SOURCE_DIR}" ${sources}
          -o "${TOLVANE_HOST_STAMPER}"
  DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/tools/Stamp.h" "${PROJECT_SOURCE_DIR}/tools/Base64.h"
          "${PROJECT_SOURCE_DIR}/answer/DigestBlock.h"
  COMMENT "Building tolvane-stamp for this machine")
add_custom_target(tolvane_host_stamper DEPENDS "${TOLVANE_HOST_STAMPER}")
unset(sources)
