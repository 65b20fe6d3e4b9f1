# SPDX-License-Identifier: MIT
# The licence notices the puzzle files owe, from resources/licenses and our
# own LICENSE: NOTICES.txt, handed out beside the files, and the comment the
# page carries in itself (TOLVANE_PAGE_NOTICES). Which code each file really
# holds is checked against the link by the notices tests.
set(licenses "${PROJECT_SOURCE_DIR}/resources/licenses")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" TOLVANE_NOTICE_TOLVANE)
file(READ "${licenses}/mingw-w64-runtime.txt" TOLVANE_NOTICE_MINGW)
file(READ "${licenses}/emscripten.txt" TOLVANE_NOTICE_EMSCRIPTEN)
file(READ "${licenses}/musl.txt" TOLVANE_NOTICE_MUSL)
file(READ "${licenses}/zxcvbn.txt" TOLVANE_NOTICE_ZXCVBN)
file(READ "${licenses}/chinese-poetry.txt" TOLVANE_NOTICE_VERSE)
foreach(notice TOLVANE MINGW EMSCRIPTEN MUSL ZXCVBN VERSE)
  string(STRIP "${TOLVANE_NOTICE_${notice}}" TOLVANE_NOTICE_${notice})
endforeach()
set(TOLVANE_NOTICES_FILE "${PROJECT_BINARY_DIR}/NOTICES.txt")
configure_file("${PROJECT_SOURCE_DIR}/resources/NOTICES.txt.in" "${TOLVANE_NOTICES_FILE}" @ONLY)

set(TOLVANE_PAGE_NOTICES "This page is Tolvane (MIT licence, see NOTICES.txt). Built into it:

Emscripten's runtime and parts of its C library:
${TOLVANE_NOTICE_EMSCRIPTEN}

Parts of musl:
${TOLVANE_NOTICE_MUSL}

Argon2's reference code, taken under CC0 1.0:
${TOLVANE_ARGON2_NOTICE}")
# Both texts stand inside an HTML comment in the pages: one that could end
# it would let the rest be read as the page's own markup.
file(READ "${TOLVANE_NOTICES_FILE}" notices_text)
foreach(text notices_text TOLVANE_PAGE_NOTICES)
  foreach(ending "-->" "--!>")
    string(FIND "${${text}}" "${ending}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the licence notices hold \"${ending}\", which would end the comment they stand in within the pages")
    endif()
  endforeach()
endforeach()
unset(notices_text)
unset(licenses)
