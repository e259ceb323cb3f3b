# CMake toolchain for the browser build of Fifty. Use it instead of emcmake:
#
#   cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=web/emscripten.cmake -DFIFTY_WEB_PREFIX="$(web/build-deps.sh)"
#
# It wraps Debian's Emscripten toolchain, points find_package() at the prefix that
# build-deps.sh made (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, box2d, SQLite3) and sets
# FIFTY_WEB_LINK_OPTIONS, the link flags those libraries need:
#
#   target_link_options(fifty PRIVATE ${FIFTY_WEB_LINK_OPTIONS})

if(NOT FIFTY_WEB_PREFIX AND DEFINED ENV{FIFTY_WEB_PREFIX})
    set(FIFTY_WEB_PREFIX "$ENV{FIFTY_WEB_PREFIX}")
endif()
get_property(_fifty_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _fifty_in_try_compile AND NOT EXISTS "${FIFTY_WEB_PREFIX}/versions.txt")
    message(FATAL_ERROR "FIFTY_WEB_PREFIX must name the folder printed by web/build-deps.sh "
                        "(now: '${FIFTY_WEB_PREFIX}')")
endif()
set(FIFTY_WEB_PREFIX "${FIFTY_WEB_PREFIX}" CACHE PATH "Libraries built by web/build-deps.sh")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FIFTY_WEB_PREFIX)

if(NOT EMSCRIPTEN_ROOT_PATH)
    set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
endif()
include("${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake")

# Ahead of emcc's sysroot, whose SDL2 config would pull in emcc's network-only SDL2 port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${FIFTY_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${FIFTY_WEB_PREFIX}")
set(SDL2_DIR "${FIFTY_WEB_PREFIX}/lib/cmake/SDL2" CACHE PATH "SDL2 built by web/build-deps.sh")

# emcc must run Debian's python and find Debian's node modules (acorn) whatever python3 and
# node come first on the caller's PATH.
set(_fifty_env env EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs)
foreach(_lang C CXX)
    set(CMAKE_${_lang}_COMPILER_LAUNCHER ${_fifty_env})
    set(CMAKE_${_lang}_LINKER_LAUNCHER ${_fifty_env})
endforeach()
# The game reports a malformed level record by throwing and catches it where the level opens:
# emcc leaves C++ exceptions uncatchable unless compile and link both ask for them.
# compat/ fills what emcc's older libc++ lacks (<coroutine>, floating-point from_chars); its
# coroutines are still the experimental ones underneath, hence the warning switched off.
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# Node 18 and 20 run emcc's output only without their own fetch().
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

# SDL2 built outside emcc's ports needs the two JS helpers its audio code calls. Their names
# start with '$', which no quoting gets through CMake, Ninja and the shell: emcc reads them
# from a file instead. IDBFS keeps the save folder across visits; SDL's renderer draws
# through WebGL 2, whose core has all it uses: switching on every extension the browser
# offers (emcc's default) cost a fresh page's start 40-50 ms.
set(_fifty_funcs "${CMAKE_BINARY_DIR}/fifty-web-library-funcs.txt")
file(WRITE "${_fifty_funcs}" "$autoResumeAudioContext\n$dynCall\n")
set(FIFTY_WEB_LINK_OPTIONS
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_fifty_funcs}"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # 2.3 KB of gzip less than dlmalloc; the game allocates little once a screen is built.
    -sMALLOC=emmalloc
    # Smaller fifty.js: the browser's own WebGL errors are what SDL checks, no pool of
    # temporary GL buffers (the game sends few uniforms), TextDecoder always (every browser
    # with WebGL 2 has it).
    -sGL_TRACK_ERRORS=0
    -sGL_POOL_TEMP_BUFFERS=0
    -sTEXTDECODER=2)

# nlohmann_json is header-only: the host's headers (the desktop build's version) serve the
# browser build too, copied apart so that no host include folder reaches emcc.
if(NOT _fifty_in_try_compile AND EXISTS /usr/include/nlohmann/json.hpp)
    set(_fifty_json "${CMAKE_BINARY_DIR}/fifty-web-json")
    file(COPY /usr/include/nlohmann DESTINATION "${_fifty_json}/include")
    file(WRITE "${_fifty_json}/nlohmann_jsonConfig.cmake"
         "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
         "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
         "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
         "    INTERFACE_INCLUDE_DIRECTORIES \"${_fifty_json}/include\")\n"
         "endif()\n")
    file(COPY /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake
         DESTINATION "${_fifty_json}")
    set(nlohmann_json_DIR "${_fifty_json}" CACHE PATH "Host nlohmann_json headers")
endif()
