# SPDX-License-Identifier: MIT
# A sealed puzzle (answer/Sealed.h): TOLVANE_SEAL, the seal block's fields
# (184 lower-case hex digits: memory in KiB, passes and lanes, 8 digits each,
# the salt, the verifier and the message tag), with TOLVANE_SEALED_MESSAGE, the message slot's
# 120 sealed units (4 hex digits each). tolvane-make prints both. A sealed
# puzzle has no digests and no readable message, so neither TOLVANE_DIGEST1..3
# nor TOLVANE_MESSAGE go with them. Without them the puzzle is of the pieces
# kind, with every seal field '0'.
#   sets TOLVANE_SEAL_KIND, TOLVANE_SEAL_FIELDS, TOLVANE_WORDS_BLOCK, and in
#   a sealed build TOLVANE_EXPECTED_DIGEST1..3 (all '0')
if(DEFINED TOLVANE_SEAL OR DEFINED TOLVANE_SEALED_MESSAGE)
  set(how "Get both from tolvane-make --sealed (or ./make-puzzle.sh --sealed, which builds the files). "
          "To build a puzzle of the pieces kind, remove them: cmake -U 'TOLVANE_SEAL*' <build tree>.")
  if(NOT DEFINED TOLVANE_SEAL OR NOT DEFINED TOLVANE_SEALED_MESSAGE)
    message(FATAL_ERROR "A sealed puzzle needs both TOLVANE_SEAL and TOLVANE_SEALED_MESSAGE. ${how}")
  endif()
  if(DEFINED TOLVANE_DIGEST1 OR DEFINED TOLVANE_MESSAGE)
    message(FATAL_ERROR "A sealed puzzle has no piece digests and no readable message: TOLVANE_SEAL "
                        "goes without TOLVANE_DIGEST1..3 and TOLVANE_MESSAGE. ${how}")
  endif()
  foreach(name_digits TOLVANE_SEAL:184 TOLVANE_SEALED_MESSAGE:480)
    string(REPLACE ":" ";" name_digits "${name_digits}")
    list(GET name_digits 0 name)
    list(GET name_digits 1 digits)
    string(LENGTH "${${name}}" length)
    if(NOT "${${name}}" MATCHES "^[0-9a-f]*$" OR NOT length EQUAL digits)
      message(FATAL_ERROR "${name} is not ${digits} lower-case hex digits (it has ${length} characters). ${how}")
    endif()
  endforeach()
  set(TOLVANE_SEAL_KIND sealed)
  set(TOLVANE_SEAL_FIELDS "${TOLVANE_SEAL}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "u'\\\\x\\1'," units "${TOLVANE_SEALED_MESSAGE}")
  set(TOLVANE_WORDS_BLOCK "MakeSealedWordsBlock(u\"${TOLVANE_CAPTION_LITERAL}\", {${units}})")
  foreach(i 1 2 3)
    string(REPEAT 0 32 TOLVANE_EXPECTED_DIGEST${i})
  endforeach()
  message(STATUS "Tolvane puzzle: sealed")
  unset(units)
  unset(length)
  unset(name_digits)
  unset(name)
  unset(digits)
  unset(how)
else()
  set(TOLVANE_SEAL_KIND pieces)
  string(REPEAT 0 184 TOLVANE_SEAL_FIELDS)
  set(TOLVANE_WORDS_BLOCK "MakeWordsBlock(u\"${TOLVANE_CAPTION_LITERAL}\", u\"${TOLVANE_MESSAGE_LITERAL}\")")
endif()
