# SPDX-License-Identifier: MIT
# The author's words: the main window's caption (TOLVANE_CAPTION) and the
# message for the answer (TOLVANE_MESSAGE), at most 40 and 120 UTF-16 units,
# in UTF-8. Either left out is today's. The cache keeps one line, so a line
# break in the message is written \n, and a backslash \\ (as in C).
# The demo's words are not put in the cache, as the demo's digests are not.

set(TOLVANE_DEFAULT_CAPTION "Quendral")
set(TOLVANE_DEFAULT_MESSAGE "请把答案回复到论坛公众号！")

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
