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

# tolvane_stamped_copy(NAME TARGET FILE DIGESTS...): target NAME, built with
# all, makes stamped/FILE in this folder: TARGET's file stamped with DIGESTS.
# Sets NAME_FILE to its path.
function(tolvane_stamped_copy name target file)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/stamped/${file}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/stamped"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${copy}"
    COMMAND "${TOLVANE_HOST_STAMPER}" ${ARGN} $<TARGET_FILE:${target}> "${copy}"
    DEPENDS ${target} tolvane_host_stamper)
  add_custom_target(${name} ALL DEPENDS "${copy}")
  set(${name}_FILE "${copy}" PARENT_SCOPE)
endfunction()
unset(sources)
