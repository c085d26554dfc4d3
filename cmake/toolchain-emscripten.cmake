# The web build: the same project compiled by emscripten (Debian's package) against
# the library prefix that scripts/web-deps.sh makes. Used as
#   cmake -S . -B build/web-cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-emscripten.cmake \
#         -DCUTPATH_WEB_DEPS=~/.cache/cutpath/web-deps/<hash>
# (scripts/web.sh does exactly that). The prefix may also come from $CUTPATH_WEB_DEPS,
# which is how the compiler checks that CMake runs in scratch projects see it.

if(NOT CUTPATH_WEB_DEPS)
  set(CUTPATH_WEB_DEPS "$ENV{CUTPATH_WEB_DEPS}")
endif()
if(NOT CUTPATH_WEB_DEPS OR NOT EXISTS "${CUTPATH_WEB_DEPS}/.complete")
  message(FATAL_ERROR "CUTPATH_WEB_DEPS must name a prefix made by scripts/web-deps.sh (got \"${CUTPATH_WEB_DEPS}\")")
endif()
get_filename_component(CUTPATH_WEB_DEPS "${CUTPATH_WEB_DEPS}" ABSOLUTE)
set(CUTPATH_WEB_DEPS "${CUTPATH_WEB_DEPS}" CACHE PATH "The web library prefix (scripts/web-deps.sh)" FORCE)
set(ENV{CUTPATH_WEB_DEPS} "${CUTPATH_WEB_DEPS}")

# emcc's JS tools need the machine's node modules, at configure time and at each link.
if("$ENV{NODE_PATH}" STREQUAL "")
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
set(CMAKE_C_LINKER_LAUNCHER env "NODE_PATH=$ENV{NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=$ENV{NODE_PATH}")

find_program(CUTPATH_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${CUTPATH_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE CUTPATH_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${CUTPATH_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# Libraries, headers and CMake packages come from the prefix (and emscripten's sysroot).
list(APPEND CMAKE_FIND_ROOT_PATH "${CUTPATH_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "/")
set(ENV{PKG_CONFIG_LIBDIR} "${CUTPATH_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
