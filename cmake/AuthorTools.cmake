# SPDX-License-Identifier: MIT
# The author's tools' libraries, each declared once, by its sources (paths
# from the source tree's root). Built natively as libraries (tools/), into the
# author's page's program (tools/maker/), and into programs for the building
# machine in a cross build (cmake/HostStamper.cmake).
#   report        what the digest tool and the page say of an answer
#   page_files    SHA-256, base64 and the zip of the author's page (the
#                 stamper's base64 too)
#   stamp         the stamper
#   puzzle_check the puzzle check, and whether a file is Tolvane at all
#   answer_core   the answer check, for programs built outside this tree
set(TOLVANE_REPORT_SOURCES
  tools/digests/AnswerReport.cpp tools/digests/Strength.cpp tools/digests/Language.cpp)
set(TOLVANE_PAGE_FILES_SOURCES tools/maker/Sha256.cpp tools/maker/Zip.cpp tools/maker/Base64.cpp)
set(TOLVANE_STAMP_SOURCES tools/stamp/Stamp.cpp)
set(TOLVANE_PUZZLE_CHECK_SOURCES tools/check/PuzzleCheck.cpp tools/check/Identify.cpp)
set(TOLVANE_ANSWER_CORE_SOURCES
  answer/AnswerCheck.cpp answer/CaseMapping.cpp answer/CaseMappingAscii.cpp answer/Md5.cpp
  answer/OsError.cpp answer/PieceDigest.cpp basics/Utf8.cpp
  "${TOLVANE_GENERATED_DIR}/answer/ExpectedDigests.cpp")

# tolvane_sources(VARIABLE NAME...): the sources of the named lists, as
# absolute paths.
function(tolvane_sources variable)
  set(sources)
  foreach(name ${ARGN})
    list(APPEND sources ${TOLVANE_${name}_SOURCES})
  endforeach()
  list(TRANSFORM sources PREPEND "${PROJECT_SOURCE_DIR}/" REGEX "^[^/]")
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
