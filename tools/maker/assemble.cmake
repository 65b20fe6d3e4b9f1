# SPDX-License-Identifier: MIT
# cmake -DSHELL=... -DEXE=... -DPAGE=... -DNOTICES=... -DOUT=... -P assemble.cmake
# Puts the templates, base64, with their SHA-256, into the maker page.
file(READ "${SHELL}" page)
foreach(part EXE PAGE NOTICES)
  execute_process(COMMAND base64 -w0 "${${part}}" OUTPUT_VARIABLE encoded COMMAND_ERROR_IS_FATAL ANY)
  file(SHA256 "${${part}}" sha256)
  string(REPLACE "%%${part}_BASE64%%" "${encoded}" page "${page}")
  string(REPLACE "%%${part}_SHA256%%" "${sha256}" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
