# SPDX-License-Identifier: MIT
# A package from the npm registry the machine is configured with, fetched
# once into TOLVANE_DEPS_DIR and held to its published SHA-512 (the
# registry's "integrity", in hex) before anything of it is read.
#   tolvane_npm_package(NAME VERSION SHA512 WHY OUT_VAR): OUT_VAR is the
#   tarball's path
set(TOLVANE_DEPS_DIR "${PROJECT_SOURCE_DIR}/build/deps" CACHE PATH
  "Where packages fetched from a registry are kept between build trees")

function(tolvane_npm_package name version sha512 why out_var)
  set(tarball "${TOLVANE_DEPS_DIR}/${name}-${version}.tgz")
  if(NOT EXISTS "${tarball}")
    find_program(TOLVANE_NPM npm)
    if(NOT TOLVANE_NPM)
      message(FATAL_ERROR "npm is needed once, to fetch ${name}@${version} (${why}) from the npm registry; "
                          "install Node.js with npm, or put the package's tarball at ${tarball}")
    endif()
    set(partial "${TOLVANE_DEPS_DIR}/${name}-${version}.partial")
    file(REMOVE_RECURSE "${partial}")
    file(MAKE_DIRECTORY "${partial}")
    message(STATUS "Fetching ${name}@${version} with npm")
    execute_process(COMMAND "${TOLVANE_NPM}" pack "${name}@${version}" --silent --pack-destination "${partial}"
                    WORKING_DIRECTORY "${partial}" RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed OR NOT EXISTS "${partial}/${name}-${version}.tgz")
      message(FATAL_ERROR "npm could not fetch ${name}@${version}: ${error}")
    endif()
    file(RENAME "${partial}/${name}-${version}.tgz" "${tarball}")
    file(REMOVE_RECURSE "${partial}")
  endif()
  file(SHA512 "${tarball}" sum)
  if(NOT sum STREQUAL sha512)
    message(FATAL_ERROR "${tarball} is not ${name}@${version} as published: its SHA-512 is ${sum}, not ${sha512}. "
                        "Remove it to fetch it again.")
  endif()
  set(${out_var} "${tarball}" PARENT_SCOPE)
endfunction()
