# SPDX-License-Identifier: MIT
# The author's words: the main window's caption (TOLVANE_CAPTION) and the
# message for the answer (TOLVANE_MESSAGE), at most 40 and 120 UTF-16 units,
# in UTF-8. Either left out is the demo's. The cache keeps one line, so a line
# break in the message is written \n, and a backslash \\ (as in C).
# The demo's words are not put in the cache, as the demo's digests are not:
# they are answer/demo-caption.txt and answer/demo-message.txt, read here,
# by the scripts, and (through DemoWords.h, made here) by the code.

foreach(part CAPTION MESSAGE)
  string(TOLOWER "${part}" name)
  file(READ "${CMAKE_CURRENT_LIST_DIR}/../answer/demo-${name}.txt" TOLVANE_DEFAULT_${part})
  string(REGEX REPLACE "\n$" "" TOLVANE_DEFAULT_${part} "${TOLVANE_DEFAULT_${part}}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${CMAKE_CURRENT_LIST_DIR}/../answer/demo-${name}.txt")
endforeach()

# tolvane_words_literal(NAME DEFAULT LINES OUT): NAME's text (or DEFAULT) as
# the contents of a C++ u"" literal, whose escapes are the ones above;
# LINES: whether \n may stand in it.
function(tolvane_words_literal name default lines out)
  if(DEFINED ${name})
    set(value "${${name}}")
  else()
    set(value "${default}")
  endif()
  set(how "Leave it out for \"${default}\".")
  if(value STREQUAL "")
    message(FATAL_ERROR "${name} is empty: a puzzle needs words there. ${how}")
  endif()
  if(value MATCHES "[\n\r\t]")
    message(FATAL_ERROR "${name} holds a control character: write a line break as \\n. ${how}")
  endif()
  string(REPLACE "\\\\" "" escapes "${value}")
  if(lines)
    string(REPLACE "\\n" "" escapes "${escapes}")
  endif()
  if(escapes MATCHES "\\\\")
    message(FATAL_ERROR "${name} holds a backslash that is neither \\\\ (a backslash)"
      " (or \\n, a line break, in the message): write a backslash as \\\\. ${how}")
  endif()
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

tolvane_words_literal(TOLVANE_CAPTION "${TOLVANE_DEFAULT_CAPTION}" NO TOLVANE_CAPTION_LITERAL)
tolvane_words_literal(TOLVANE_MESSAGE "${TOLVANE_DEFAULT_MESSAGE}" YES TOLVANE_MESSAGE_LITERAL)

# The demo's words as the code knows them.
block()
  # Names never set, so that each literal is the default, whatever the author's.
  tolvane_words_literal(TOLVANE_DEMO_CAPTION "${TOLVANE_DEFAULT_CAPTION}" NO TOLVANE_DEMO_CAPTION_LITERAL)
  tolvane_words_literal(TOLVANE_DEMO_MESSAGE "${TOLVANE_DEFAULT_MESSAGE}" YES TOLVANE_DEMO_MESSAGE_LITERAL)
  configure_file("${CMAKE_CURRENT_LIST_DIR}/../answer/DemoWords.h.in"
                 "${PROJECT_BINARY_DIR}/generated/answer/DemoWords.h" @ONLY)
endblock()
