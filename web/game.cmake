# The browser build of the game: fifty.js, fifty.wasm and fifty.data (the assets the browser
# needs, fonts cut down to the characters the game writes), included by app/CMakeLists.txt
# when building with web/emscripten.cmake.

set(FIFTY_WEB_ASSETS "${CMAKE_BINARY_DIR}/web-assets")
set(FIFTY_WEB_CACHE_DIR "$ENV{HOME}/.cache/fifty-web/assets" CACHE PATH
    "Where converted web assets are kept between builds")
file(GLOB_RECURSE _fifty_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
file(GLOB_RECURSE _fifty_text_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/shell/*.cpp" "${PROJECT_SOURCE_DIR}/shell/*.h"
     "${PROJECT_SOURCE_DIR}/puzzles/*.cpp" "${PROJECT_SOURCE_DIR}/puzzles/*.h"
     "${PROJECT_SOURCE_DIR}/app/*.cpp" "${PROJECT_SOURCE_DIR}/app/*.h"
     "${PROJECT_SOURCE_DIR}/ads/*.cpp" "${PROJECT_SOURCE_DIR}/platform/ads/*.cpp")
set(_fifty_stamp "${CMAKE_BINARY_DIR}/web-assets.stamp")
add_custom_command(
  OUTPUT "${_fifty_stamp}"
  COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/web/stage_assets.py"
          --assets "${PROJECT_SOURCE_DIR}/assets" --out "${FIFTY_WEB_ASSETS}"
          --cache "${FIFTY_WEB_CACHE_DIR}" --texts ${_fifty_text_sources}
  COMMAND ${CMAKE_COMMAND} -E touch "${_fifty_stamp}"
  DEPENDS "${PROJECT_SOURCE_DIR}/web/stage_assets.py" ${_fifty_asset_files} ${_fifty_text_sources}
  COMMENT "Preparing the assets for the browser"
  VERBATIM)
add_custom_target(fifty_web_assets DEPENDS "${_fifty_stamp}")
add_dependencies(fifty fifty_web_assets)

set_target_properties(fifty PROPERTIES OUTPUT_NAME fifty SUFFIX ".js"
                                       LINK_DEPENDS "${_fifty_stamp}")
# Exceptions are caught only in the functions of web/catching.txt (emcc's JS-based catching
# costs a detour through JS at every call that may throw, in every function allowed to catch:
# 32 KB of gzip for all of them). The link keeps its optimised IR (--save-temps) for
# web/check_catching.py, which stops the build when a function that catches is not listed.
file(STRINGS "${PROJECT_SOURCE_DIR}/web/catching.txt" _fifty_catching REGEX "^[^#]")
set(_fifty_catching_file "${CMAKE_BINARY_DIR}/fifty-web-catching.txt")
list(JOIN _fifty_catching "\n" _fifty_catching)
file(WRITE "${_fifty_catching_file}" "${_fifty_catching}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/web/catching.txt")
set_property(TARGET fifty APPEND PROPERTY LINK_DEPENDS "${_fifty_catching_file}")
target_link_options(fifty PRIVATE
  ${FIFTY_WEB_LINK_OPTIONS}
  "-sEXCEPTION_CATCHING_ALLOWED=@${_fifty_catching_file}"
  "-Wl,--save-temps"
  "SHELL:--preload-file ${FIFTY_WEB_ASSETS}@/assets"
  # For the browser test: fifty_state() through ccall, the save folder through FS
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS")

# Function names in fifty.wasm, for DevTools profiles (web/build.sh --profiling-funcs); the
# passes below keep them (-g), and the page's code is the same.
option(FIFTY_WEB_PROFILING "Keep function names in fifty.wasm for profiling" OFF)
set(_fifty_wasm_names)
if(FIFTY_WEB_PROFILING)
  target_link_options(fifty PRIVATE --profiling-funcs)
  set(_fifty_wasm_names -g)
endif()

find_program(FIFTY_LLVM_DIS NAMES llvm-dis-14 llvm-dis REQUIRED)
add_custom_command(TARGET fifty POST_BUILD
  COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/web/check_catching.py"
          --ir "$<TARGET_FILE_DIR:fifty>/fifty.wasm.0.5.precodegen.bc"
          --allowed "${PROJECT_SOURCE_DIR}/web/catching.txt" --llvm-dis ${FIFTY_LLVM_DIS}
  COMMENT "Checking which functions catch exceptions"
  VERBATIM)

# emcc's own pass runs binaryen at -O2 (-Oz there made the gzip larger); a size pass after it on
# the finished wasm saves another 1.3 % gzip. Memory below 1024 holds nothing (emcc's data
# starts there), which lets it fold more addresses.
find_program(FIFTY_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET fifty POST_BUILD
  COMMAND ${FIFTY_WASM_OPT} --mvp-features --enable-mutable-globals -Oz --low-memory-unused
          ${_fifty_wasm_names}
          "$<TARGET_FILE_DIR:fifty>/fifty.wasm" -o "$<TARGET_FILE_DIR:fifty>/fifty.wasm"
  COMMENT "Optimising fifty.wasm for size"
  VERBATIM)

# fifty.js with its names shortened and its code compressed (14.5 KB of its 56.5 KB gzip).
# Property names stay, and the two globals the page and the tests use: they reach the runtime
# through Module and Module.FS.
find_program(FIFTY_TERSER terser REQUIRED)
# A profiling build keeps fifty.js's own names too.
if(NOT FIFTY_WEB_PROFILING)
  add_custom_command(TARGET fifty POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs /usr/bin/node ${FIFTY_TERSER}
            "$<TARGET_FILE_DIR:fifty>/fifty.js" --compress passes=2 --toplevel
            --mangle "reserved=['Module','FS']"
            -o "$<TARGET_FILE_DIR:fifty>/fifty.js"
    COMMENT "Shortening fifty.js"
    VERBATIM)
endif()

# Most of fifty.js runs at the start: its functions are compiled on a background thread while
# the files download, rather than each on the main thread at its first call (Chromium reads
# this first line; other browsers ignore a comment).
add_custom_command(TARGET fifty POST_BUILD
  COMMAND sed -i "1i //# allFunctionsCalledOnLoad" "$<TARGET_FILE_DIR:fifty>/fifty.js"
  COMMENT "Marking fifty.js for eager compilation"
  VERBATIM)
