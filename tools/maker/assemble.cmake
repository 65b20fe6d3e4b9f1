# SPDX-License-Identifier: MIT
# cmake -DSHELL=... -DEXE=... -DPAGE=... -DPACKAGE=... -DPACKAGE_NAME=... -DNOTICES=...
#       -DOUT=... -P assemble.cmake
# Puts the templates, gzip (no name, no time: the same bytes on any machine)
# then base64, with their SHA-256, into the maker page. gzip takes the page to
# half its size; browsers unpack it themselves (DecompressionStream).
file(READ "${SHELL}" page)
string(REPLACE "%%PACKAGE_NAME%%" "${PACKAGE_NAME}" page "${page}")
foreach(part EXE PAGE PACKAGE NOTICES)
  execute_process(COMMAND gzip -9nc "${${part}}" COMMAND base64 -w0
                  OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
  file(SHA256 "${${part}}" sha256)
  string(REPLACE "%%${part}_BASE64%%" "${encoded}" page "${page}")
  string(REPLACE "%%${part}_SHA256%%" "${sha256}" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
# The page's own program, gzip'd in a data block of its own: it is most of
# the page.
execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/../../cmake/program_block.py" --gzip "${OUT}"
                COMMAND_ERROR_IS_FATAL ANY)
# Only the page's own scripts and styles may run, and those of the made
# Tolvane.html, which Try opens from a blob: URL under this page's policy
# (its script is the same for every puzzle: only its program block changes).
execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/../../cmake/inline_hashes.py" "${OUT}" "${PAGE}"
                COMMAND_ERROR_IS_FATAL ANY)
