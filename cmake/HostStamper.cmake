# SPDX-License-Identifier: MIT
# Programs built for the machine that builds, in a cross build. tolvane-stamp:
# the Windows build's last step writes Tolvane.exe's PE checksum with it (LLD
# 14 writes none), the same code that writes it when a puzzle file is stamped.
find_program(TOLVANE_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)

# tolvane_host_program(VARIABLE NAME SOURCE... [DEPENDS FILE...] [LIBS LIB...]):
# host/NAME in this tree, compiled for this machine from SOURCEs (paths from
# the source tree's root, or absolute) and linked with LIBs; sets VARIABLE to
# its path.
function(tolvane_host_program variable name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS;LIBS")
  set(sources ${arg_UNPARSED_ARGUMENTS})
  list(TRANSFORM sources PREPEND "${PROJECT_SOURCE_DIR}/" REGEX "^[^/]")
  set(program "${PROJECT_BINARY_DIR}/host/${name}")
  add_custom_command(OUTPUT "${program}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/host"
    COMMAND "${TOLVANE_HOST_CXX}" -std=c++20 -O2 "-I${PROJECT_SOURCE_DIR}" ${sources} -o "${program}"
            ${arg_LIBS}
    DEPENDS ${sources} ${arg_DEPENDS}
    COMMENT "Building ${name} for this machine")
  set(${variable} "${program}" PARENT_SCOPE)
endfunction()

tolvane_sources(host_stamper_sources STAMP PAGE_FILES)
tolvane_host_program(TOLVANE_HOST_STAMPER tolvane-stamp
  tools/stamp/tolvane-stamp.cpp ${host_stamper_sources}
  DEPENDS "${PROJECT_SOURCE_DIR}/tools/stamp/Stamp.h" "${PROJECT_SOURCE_DIR}/tools/maker/Base64.h"
          "${PROJECT_SOURCE_DIR}/answer/DigestBlock.h")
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
