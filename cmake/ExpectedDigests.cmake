# SPDX-License-Identifier: MIT
# The digests of the answer's pieces, fixed at build time: all three of
# TOLVANE_DIGEST1..3, or none for the demo puzzle. The demo's values are not
# put in the cache, so removing the three (cmake -U 'TOLVANE_DIGEST*') returns
# a build tree to the demo. Every fault stops configure, each named at once.

set(TOLVANE_DEMO_DIGESTS
  349CC83A8280FFCAAB4ADC0CF19BBAF1 cc5c83d72ddbdf877eb9bedd3539ed31 7a0aaac919208e9a38193dec22feeb14)

set(how "Get the three values from ./make-puzzle.sh, which builds the puzzle files, or from \
tolvane-digests (build/app/tools/tolvane-digests once ./run.sh has run), with the answer on \
standard input. To build the demo puzzle again, remove all three: cmake -U 'TOLVANE_DIGEST*' \
<build tree>.")

set(given "")
set(missing "")
foreach(i 1 2 3)
  if(DEFINED TOLVANE_DIGEST${i})
    list(APPEND given TOLVANE_DIGEST${i})
  else()
    list(APPEND missing TOLVANE_DIGEST${i})
  endif()
endforeach()
if(given AND missing)
  list(JOIN given ", " given_text)
  list(JOIN missing " and " missing_text)
  message(FATAL_ERROR "The puzzle's digests come as a set of three: ${given_text} given, "
    "${missing_text} missing. With only some, the program would take the demo's value for the "
    "others and accept an answer that is neither the demo's nor yours.\n${how}")
endif()

# tolvane_digest_fault(VALUE CASE OUT): why VALUE is not a digest stored in
# CASE (upper or lower), or nothing.
function(tolvane_digest_fault value letter_case out)
  string(LENGTH "${value}" length)
  set(fault "")
  if(NOT length EQUAL 32)
    set(fault "it has ${length} characters, it needs exactly 32 hexadecimal digits")
  elseif(value MATCHES "([^0-9A-Fa-f])")
    string(FIND "${value}" "${CMAKE_MATCH_1}" at)
    math(EXPR at "${at} + 1")
    set(fault "character ${at} ('${CMAKE_MATCH_1}') is not a hexadecimal digit")
  elseif(letter_case STREQUAL "upper" AND value MATCHES "[a-f]")
    set(fault "it has lower-case letters; this digest is stored in upper case (0-9, A-F)")
  elseif(letter_case STREQUAL "lower" AND value MATCHES "[A-F]")
    set(fault "it has upper-case letters; this digest is stored in lower case (0-9, a-f)")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
endfunction()

if(given)
  set(faults "")
  foreach(i 1 2 3)
    if(i EQUAL 1)
      set(letter_case upper)
    else()
      set(letter_case lower)
    endif()
    tolvane_digest_fault("${TOLVANE_DIGEST${i}}" ${letter_case} fault)
    if(fault)
      string(APPEND faults "TOLVANE_DIGEST${i} is malformed: ${fault}.\n"
                           "  TOLVANE_DIGEST${i}=\"${TOLVANE_DIGEST${i}}\"\n")
    endif()
  endforeach()
  if(faults)
    message(FATAL_ERROR "${faults}${how}")
  endif()
  set(TOLVANE_EXPECTED_DIGESTS ${TOLVANE_DIGEST1} ${TOLVANE_DIGEST2} ${TOLVANE_DIGEST3})
else()
  set(TOLVANE_EXPECTED_DIGESTS ${TOLVANE_DEMO_DIGESTS})
endif()

list(GET TOLVANE_EXPECTED_DIGESTS 0 TOLVANE_EXPECTED_DIGEST1)
list(GET TOLVANE_EXPECTED_DIGESTS 1 TOLVANE_EXPECTED_DIGEST2)
list(GET TOLVANE_EXPECTED_DIGESTS 2 TOLVANE_EXPECTED_DIGEST3)
if(TOLVANE_EXPECTED_DIGESTS STREQUAL TOLVANE_DEMO_DIGESTS)
  message(STATUS "Tolvane puzzle: the demo (answer in the README)")
else()
  string(SUBSTRING "${TOLVANE_EXPECTED_DIGEST1}" 0 8 start)
  message(STATUS "Tolvane puzzle: custom, digest 1 starting ${start}")
endif()
unset(how)
unset(given)
unset(missing)
