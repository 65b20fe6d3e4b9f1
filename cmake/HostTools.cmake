# SPDX-License-Identifier: MIT
# The author's tools for the machine that builds, in a cross build: a tree of
# their own, configured from this source for this machine, as ExternalProject
# builds the demo Tolvane.exe. The Windows build's last step writes
# Tolvane.exe's PE checksum with tolvane-stamp (LLD 14 writes none), the same
# code that writes it when a puzzle file is stamped; the web trees' tests use
# the stamper, the digest tool and the check.
#   TOLVANE_HOST_STAMPER, TOLVANE_HOST_DIGESTS, TOLVANE_HOST_CHECK,
#   TOLVANE_HOST_MAKE: their paths
#   tolvane_host_tools: the target that builds them
# A tree that has them built already (make-puzzle.sh's tools, the author's
# page's own) hands them to another with -DTOLVANE_HOST_TOOLS=FOLDER.
set(TOLVANE_HOST_TOOLS "" CACHE PATH
  "A folder holding this machine's tolvane-stamp (and, for the web trees' tests, tolvane-digests, tolvane-check and tolvane-make), built from this source; empty: they are built here, in host/")
if(TOLVANE_HOST_TOOLS)
  add_custom_target(tolvane_host_tools)
  set(host_dir "${TOLVANE_HOST_TOOLS}")
else()
  include(ExternalProject)
  set(host_tree "${PROJECT_BINARY_DIR}/host")
  set(host_dir "${host_tree}/tools")
  set(host_programs tolvane-stamp)
  if(EMSCRIPTEN AND BUILD_TESTING)
    list(APPEND host_programs tolvane-digests tolvane-check tolvane-make)
  endif()
  list(TRANSFORM host_programs PREPEND "${host_dir}/" OUTPUT_VARIABLE host_files)
  ExternalProject_Add(tolvane_host_tools
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${host_tree}"
    CMAKE_ARGS --fresh -DTOLVANE_GUI=OFF -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
               -DTOLVANE_WERROR=${TOLVANE_WERROR}
    BUILD_COMMAND "${CMAKE_COMMAND}" --build "${host_tree}" --target ${host_programs}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_files})
  # Configured afresh whenever the tree around it is (see the demo
  # Tolvane.exe's tree in tools/maker/).
  ExternalProject_Add_StepDependencies(tolvane_host_tools configure "${CMAKE_BINARY_DIR}/CMakeCache.txt")
endif()
set(TOLVANE_HOST_STAMPER "${host_dir}/tolvane-stamp")
set(TOLVANE_HOST_DIGESTS "${host_dir}/tolvane-digests")
set(TOLVANE_HOST_CHECK "${host_dir}/tolvane-check")
set(TOLVANE_HOST_MAKE "${host_dir}/tolvane-make")
set(TOLVANE_HOST_DIR "${host_dir}")

# tolvane_stamped_copy(NAME TARGET FILE ARGS...): target NAME, built with
# all, makes NAME/FILE in this folder: TARGET's file stamped by tolvane-stamp
# with ARGS (digests, or a seal).
# Sets NAME_FILE to its path.
function(tolvane_stamped_copy name target file)
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/${name}/${file}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/${name}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${copy}"
    COMMAND "${TOLVANE_HOST_STAMPER}" ${ARGN} $<TARGET_FILE:${target}> "${copy}"
    DEPENDS ${target} tolvane_host_tools)
  add_custom_target(${name} ALL DEPENDS "${copy}")
  set(${name}_FILE "${copy}" PARENT_SCOPE)
endfunction()
