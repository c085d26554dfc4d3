# The web build (emscripten, through cmake/toolchain-emscripten.cmake): the game as a
# page, index.html + index.js + index.wasm + index.data (the packed assets), drawn
# through WebGL2. No tests, benchmarks or desktop executable are built here; the
# page's own tests run in a browser (tests/web).

set(CUTPATH_WEB ON)
set(CUTPATH_TESTS OFF)
set(CUTPATH_BENCH OFF)
set(CUTPATH_WINDOWED OFF)
set(CUTPATH_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written (index.html at its root)")

# nlohmann/json reports errors by exceptions: on at compile and link time for everything.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Settings of the page's link. SDL's audio needs two library functions that nothing
# else pulls in; a `$` on a command line does not survive CMake, so they go in a file.
set(_funcs "${CMAKE_BINARY_DIR}/web-library-funcs.txt")
file(WRITE "${_funcs}" "[\"$autoResumeAudioContext\",\"$dynCall\"]")
set(CUTPATH_WEB_LINK_OPTIONS
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sMINIFY_HTML=0  # the HTML minifier of this emscripten crashes at -O2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_funcs}"
  "-sEXPORTED_RUNTIME_METHODS=[\"callMain\"]"
  -lidbfs.js)

# emscripten 3.1.6's libc++ 14 lacks a few C++20 pieces: std::bit_cast (cutpath-web-compat.h, included
# ahead of every C++ source) and <coroutine>: it has the coroutine library only as <experimental/coroutine>,
# which clang 14 still accepts for C++20 coroutines (with a warning about its name).
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS -std=c++20)
check_include_file_cxx(coroutine CUTPATH_HAVE_COROUTINE_HEADER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT CUTPATH_HAVE_COROUTINE_HEADER)
  include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-compat)
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web-compat/cutpath-web-compat.h>")
