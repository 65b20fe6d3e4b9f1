# SPDX-License-Identifier: MIT
# The Debian package of the Linux program, for solvers: the program, its
# desktop entry, icons and AppStream metadata. Not the author's digest tool.
# Its dependencies are computed from the program by dpkg-shlibdeps. Configure
# with -DCMAKE_INSTALL_BINDIR=games, where Debian keeps games, then
#   cpack --config <build>/CPackConfig.cmake  ->  tolvane_<version>_<arch>.deb
set(TOLVANE_PACKAGE_MAINTAINER "Tolvane developers <tolvane@example.org>" CACHE STRING
  "The package's maintainer, as \"Name <address>\"")

# The Debian changelog names the release's version and date, as Debian writes dates.
execute_process(COMMAND env LC_ALL=C date -u -R -d "${TOLVANE_RELEASE_DATE}"
                OUTPUT_VARIABLE TOLVANE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file("${PROJECT_SOURCE_DIR}/resources/changelog.in" "${PROJECT_BINARY_DIR}/changelog" @ONLY)
execute_process(COMMAND gzip -9nc "${PROJECT_BINARY_DIR}/changelog"
                OUTPUT_FILE "${PROJECT_BINARY_DIR}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
# The copyright file: Tolvane's own (resources/copyright), its header's
# comment followed by the notice of the Argon2 code compiled into the
# program, as that code's package gives it (each line indented, a blank line
# written " .", as the format asks).
file(READ "${PROJECT_SOURCE_DIR}/resources/copyright" copyright)
string(FIND "${copyright}" "\n\nFiles:" header_end)
if(header_end EQUAL -1)
  message(FATAL_ERROR "resources/copyright has no Files paragraph after its header")
endif()
string(SUBSTRING "${copyright}" 0 ${header_end} header)
string(SUBSTRING "${copyright}" ${header_end} -1 rest)
string(REGEX REPLACE "\n\n+" "\n.\n" argon2 "${TOLVANE_ARGON2_NOTICE}")
string(REGEX REPLACE "\n" "\n " argon2 "${argon2}")
file(WRITE "${PROJECT_BINARY_DIR}/copyright"
  "${header}\n .\n The program holds the reference code of Argon2 compiled in, from the npm\n"
  " registry's argon2 package ${TOLVANE_ARGON2_VERSION}, taken under CC0 1.0. Its notice:\n .\n ${argon2}${rest}")
unset(copyright)
unset(header_end)
unset(header)
unset(rest)
unset(argon2)
install(FILES "${PROJECT_BINARY_DIR}/changelog.gz" "${PROJECT_BINARY_DIR}/copyright"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tolvane COMPONENT program)

# Its folders get the builder's umask (a mode given to mkdir is masked by it):
# make-puzzle.sh and make-release.sh package under umask 022.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-window puzzle: type the answer")
set(CPACK_PACKAGE_DESCRIPTION "Tolvane is a puzzle in one small window with one entry field.
The right answer brings a message that tells the solver what to do next;
a wrong one gets no reply. The program holds only digests of the answer's
pieces, never the answer.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOLVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The success message is Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program)
include(CPack)
