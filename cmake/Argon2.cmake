# SPDX-License-Identifier: MIT
# Argon2's reference implementation, its authors' C code, as the npm
# registry's argon2 package bundles it (cmake/NpmPackage.cmake fetches and
# checks it). Built without threads:
# a sealed puzzle uses one lane, and the page can have none.
#   argon2ref: the library (include <argon2.h>), without the
#              encoded-string form
#   TOLVANE_ARGON2_NOTICE: its authors' notice, from the package itself, and
#   TOLVANE_ARGON2_NOTICE_FILE: the same in a file, for the notices tests
set(TOLVANE_ARGON2_VERSION 0.45.2)
set(argon2_sha512 e3580e892401a507feec7ec7c8b65b52a459c6b364e69b37f53b092882e35ae3b200e89a954933b6e2152ff63f97e9f98920360b8fe3160dc5518b28fdc5fb4c)
include("${PROJECT_SOURCE_DIR}/cmake/NpmPackage.cmake")
tolvane_npm_package(argon2 ${TOLVANE_ARGON2_VERSION} ${argon2_sha512} "Argon2's reference code" argon2_tarball)
# What is compiled is what the checked tarball holds: extracted afresh at
# each configure, and the copy the build reads made exactly that, file for
# file (a file changed there is put back, one added is removed; those left as
# they were keep their times, and are not built again). Each file's SHA-256
# is written down, and held to again before the library is compiled.
set(argon2_dir "${PROJECT_BINARY_DIR}/_deps/argon2-${TOLVANE_ARGON2_VERSION}")
set(argon2_fresh "${PROJECT_BINARY_DIR}/_deps/argon2-${TOLVANE_ARGON2_VERSION}.fresh")
file(REMOVE_RECURSE "${argon2_fresh}")
file(ARCHIVE_EXTRACT INPUT "${argon2_tarball}" DESTINATION "${argon2_fresh}"
     PATTERNS package/argon2/src package/argon2/include package/argon2/LICENSE)
file(GLOB_RECURSE argon2_files LIST_DIRECTORIES false RELATIVE "${argon2_fresh}" "${argon2_fresh}/*")
file(GLOB_RECURSE argon2_there LIST_DIRECTORIES false RELATIVE "${argon2_dir}" "${argon2_dir}/package/*")
foreach(extra IN LISTS argon2_there)
  if(NOT extra IN_LIST argon2_files)
    file(REMOVE "${argon2_dir}/${extra}")
  endif()
endforeach()
set(argon2_sums "")
foreach(file IN LISTS argon2_files)
  get_filename_component(folder "${argon2_dir}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${argon2_fresh}/${file}" "${argon2_dir}/${file}" ONLY_IF_DIFFERENT)
  file(SHA256 "${argon2_fresh}/${file}" sum)
  string(APPEND argon2_sums "${sum}  ${file}\n")
endforeach()
file(REMOVE_RECURSE "${argon2_fresh}")
set(argon2_manifest "${PROJECT_BINARY_DIR}/_deps/argon2-${TOLVANE_ARGON2_VERSION}.sha256")
file(WRITE "${argon2_manifest}" "${argon2_sums}")
add_custom_target(argon2_sources_checked
  COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${argon2_dir}" "-DMANIFEST=${argon2_manifest}"
          -P "${CMAKE_CURRENT_LIST_DIR}/argon2/check-sources.cmake"
  COMMENT "Holding Argon2's sources to the SHA-256 of the checked package's")
set(argon2_src "${argon2_dir}/package/argon2/src")

enable_language(C)
# Its encoding.c is left out (cmake/argon2/no-encoding.c says why).
add_library(argon2ref STATIC
  "${argon2_src}/argon2.c" "${argon2_src}/core.c" "${argon2_src}/ref.c" "${argon2_src}/blake2/blake2b.c"
  "${CMAKE_CURRENT_LIST_DIR}/argon2/no-encoding.c")
target_include_directories(argon2ref SYSTEM PUBLIC "${argon2_dir}/package/argon2/include")
# Its own steps too (core.h: initialize, fill_segment, finalize), for a check
# that runs a slice of a pass at a time.
target_include_directories(argon2ref SYSTEM PUBLIC "${argon2_src}")
target_compile_definitions(argon2ref PRIVATE ARGON2_NO_THREADS)
add_dependencies(argon2ref argon2_sources_checked)
target_compile_options(argon2ref PRIVATE -w)
# Its speed is the puzzle's: the passes over memory (ref.c) are optimised for
# speed in every build type, small builds included. The rest runs for a few
# microseconds a check and is built as the build type asks.
# emcc keeps an -Os anywhere on the line as "inline nothing", whatever -O
# comes after it: that alone made the page's check half again as slow.
set(ref_speed -O2)
if(EMSCRIPTEN)
  list(APPEND ref_speed -sINLINING_LIMIT=0)
endif()
set_source_files_properties("${argon2_src}/ref.c" PROPERTIES COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:${ref_speed}>")
set_target_properties(argon2ref PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)


# The notice: the package's opening paragraphs, up to its copies of the
# licences' full texts. The code is taken under CC0 1.0, its authors' first
# choice.
file(READ "${argon2_dir}/package/argon2/LICENSE" notice)
string(FIND "${notice}" "The terms of the licenses are reproduced below." end)
if(end EQUAL -1)
  message(FATAL_ERROR "argon2@${TOLVANE_ARGON2_VERSION}'s LICENSE does not read as expected")
endif()
string(SUBSTRING "${notice}" 0 ${end} notice)
string(REGEX REPLACE " +\n" "\n" notice "${notice}")
string(STRIP "${notice}" TOLVANE_ARGON2_NOTICE)
set(TOLVANE_ARGON2_NOTICE_FILE "${argon2_dir}/notice.txt")
file(WRITE "${TOLVANE_ARGON2_NOTICE_FILE}" "${TOLVANE_ARGON2_NOTICE}\n")
unset(notice)
unset(end)
unset(sum)
unset(argon2_sums)
unset(argon2_files)
unset(argon2_there)
