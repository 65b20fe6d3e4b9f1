# SPDX-License-Identifier: MIT
# cmake -DFOLDER=... -DMANIFEST=... -P check-sources.cmake
# Fails unless FOLDER holds exactly the files MANIFEST lists ("<sha256>  path"
# lines, as configure wrote them from the checked package), each with its
# SHA-256: the build compiles nothing changed or added since.
cmake_policy(SET CMP0057 NEW)
file(STRINGS "${MANIFEST}" lines)
set(listed "")
foreach(line IN LISTS lines)
  string(SUBSTRING "${line}" 0 64 want)
  string(SUBSTRING "${line}" 66 -1 path)
  list(APPEND listed "${path}")
  if(NOT EXISTS "${FOLDER}/${path}")
    message(FATAL_ERROR "${FOLDER}/${path} is missing: configure again to extract Argon2's package afresh")
  endif()
  file(SHA256 "${FOLDER}/${path}" got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${FOLDER}/${path} is not the file Argon2's checked package holds: configure again "
                        "to extract it afresh")
  endif()
endforeach()
file(GLOB_RECURSE there LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/package/*")
foreach(path IN LISTS there)
  if(NOT path IN_LIST listed)
    message(FATAL_ERROR "${FOLDER}/${path} is not in Argon2's checked package: configure again to remove it")
  endif()
endforeach()
