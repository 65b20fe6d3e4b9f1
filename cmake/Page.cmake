# SPDX-License-Identifier: MIT
# tolvane_page(TARGET SCOPE SHELL FILE [JS_LIBRARY FILE] [PRE_JS FILE...]
#              [OPTIONS OPTION...]): TARGET's link (SCOPE: PRIVATE for a
# program, INTERFACE for a library every page of its kind links) makes one
# self-contained page from the shell FILE, with the JavaScript library that is
# its whole bridge to the program, the scripts run before it, and OPTIONS of
# its own. Every page Tolvane makes is one file, with no file system, no
# dynamic code, and its memory able to grow.
function(tolvane_page target scope)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SHELL;JS_LIBRARY" "PRE_JS;OPTIONS")
  set(options "SHELL:--shell-file ${arg_SHELL}")
  set(depends "${arg_SHELL}")
  if(arg_JS_LIBRARY)
    list(APPEND options "SHELL:--js-library ${arg_JS_LIBRARY}")
    list(APPEND depends "${arg_JS_LIBRARY}")
  endif()
  foreach(script ${arg_PRE_JS})
    list(APPEND options "SHELL:--pre-js ${script}")
    list(APPEND depends "${script}")
  endforeach()
  target_link_options(${target} ${scope} ${options}
    -sSINGLE_FILE=1 -sENVIRONMENT=web -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc
    -sDYNAMIC_EXECUTION=0 -sSUPPORT_ERRNO=0
    -sMINIFY_HTML=0  # Debian has no html-minifier for emscripten to call
    ${arg_OPTIONS})
  if(scope STREQUAL "INTERFACE")
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${depends})
  else()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${depends})
  endif()
endfunction()
