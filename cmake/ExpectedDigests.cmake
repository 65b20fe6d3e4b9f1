# The digests of the answer's pieces, fixed at build time. The defaults are
# those of the demo puzzle; puzzle authors get their own from tolvane-digests.
# A malformed value stops configure here, naming the variable and the fault.

set(TOLVANE_DIGEST1 "349CC83A8280FFCAAB4ADC0CF19BBAF1" CACHE STRING
  "MD5 of the answer's first piece (positions 1-7), 32 upper-case hex digits")
set(TOLVANE_DIGEST2 "cc5c83d72ddbdf877eb9bedd3539ed31" CACHE STRING
  "MD5 of the answer's second piece (positions 8-11), 32 lower-case hex digits")
set(TOLVANE_DIGEST3 "7a0aaac919208e9a38193dec22feeb14" CACHE STRING
  "MD5 of the answer's third piece (positions 12-15), 32 lower-case hex digits")

function(tolvane_check_digest variable letter_case)
  set(value "${${variable}}")
  set(how "Run tolvane-digests (build/linux/tools/tolvane-digests) with the answer on standard \
input and use the configure line it prints.")
  string(LENGTH "${value}" length)
  if(letter_case STREQUAL "upper")
    set(digits "0-9, A-F")
  else()
    set(digits "0-9, a-f")
  endif()
  if(NOT length EQUAL 32)
    set(fault "it has ${length} characters, it needs exactly 32 hexadecimal digits")
  elseif(value MATCHES "([^0-9A-Fa-f])")
    string(FIND "${value}" "${CMAKE_MATCH_1}" at)
    math(EXPR at "${at} + 1")
    set(fault "character ${at} ('${CMAKE_MATCH_1}') is not a hexadecimal digit")
  elseif(letter_case STREQUAL "upper" AND value MATCHES "[a-f]")
    set(fault "it has lower-case letters; this digest is stored in upper case (${digits})")
  elseif(letter_case STREQUAL "lower" AND value MATCHES "[A-F]")
    set(fault "it has upper-case letters; this digest is stored in lower case (${digits})")
  else()
    return()
  endif()
  message(FATAL_ERROR "${variable} is malformed: ${fault}.\n${variable}=\"${value}\"\n${how}")
endfunction()

tolvane_check_digest(TOLVANE_DIGEST1 upper)
tolvane_check_digest(TOLVANE_DIGEST2 lower)
tolvane_check_digest(TOLVANE_DIGEST3 lower)
