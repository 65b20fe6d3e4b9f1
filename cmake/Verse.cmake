# SPDX-License-Identifier: MIT
# Well-known Chinese verse for the sealed grade (tools/report/verse_list.py
# says what is taken): the npm registry's chinese-poetry package, fetched
# once and held to its SHA-512, with Traditional characters turned into
# Simplified ones by Debian's opencc. Made once into TOLVANE_DEPS_DIR, for
# every build tree.
#   TOLVANE_VERSE_DIR: verse-all.txt (native tools) and verse_anthology.inc
set(TOLVANE_VERSE_VERSION 2.0.1)
set(verse_sha512 2ad60046f57b09636d6b1d276bdf899fa3e5846812a2277b3d6c83cd72382ac0849b6a1d65ca84432bda97992868bca066733f110de57c9fffdb92bca77b8736)
include("${PROJECT_SOURCE_DIR}/cmake/NpmPackage.cmake")
tolvane_npm_package(chinese-poetry ${TOLVANE_VERSE_VERSION} ${verse_sha512} "well-known Chinese verse, for the sealed grade"
                    verse_tarball)
find_program(TOLVANE_OPENCC opencc)
if(NOT TOLVANE_OPENCC)
  message(FATAL_ERROR "opencc is needed to read Traditional verse as Simplified: apt-get install opencc (.ci/deps does)")
endif()

set(TOLVANE_VERSE_DIR "${TOLVANE_DEPS_DIR}/verse-${TOLVANE_VERSE_VERSION}")
set(verse_script "${PROJECT_SOURCE_DIR}/tools/report/verse_list.py")
add_custom_command(OUTPUT "${TOLVANE_VERSE_DIR}/verse-all.txt" "${TOLVANE_VERSE_DIR}/verse_anthology.inc"
  COMMAND python3 "${verse_script}" "${verse_tarball}" "${TOLVANE_OPENCC}" "${TOLVANE_VERSE_DIR}"
  DEPENDS "${verse_script}" "${verse_tarball}"
  COMMENT "Reading chinese-poetry@${TOLVANE_VERSE_VERSION}'s poems" VERBATIM)

# NOTICES.txt carries the package's own licence (resources/licenses), which
# every build writes the same: held here to the package's.
# Read by Python's tarfile, not CMake's extraction: the package's other
# names are Chinese, which libarchive refuses to convert in the C locale.
execute_process(
  COMMAND python3 -c "import sys, tarfile; sys.stdout.buffer.write(tarfile.open(sys.argv[1]).extractfile('package/LICENSE').read())"
          "${verse_tarball}"
  OUTPUT_VARIABLE verse_licence RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "chinese-poetry@${TOLVANE_VERSE_VERSION}'s LICENSE cannot be read from ${verse_tarball}")
endif()
string(STRIP "${verse_licence}" verse_licence)
if(NOT verse_licence STREQUAL TOLVANE_NOTICE_VERSE)
  message(FATAL_ERROR "resources/licenses/chinese-poetry.txt is not chinese-poetry@${TOLVANE_VERSE_VERSION}'s LICENSE")
endif()
unset(verse_licence)
