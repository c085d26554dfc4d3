# Shared build rules: warnings as errors for our own code, optional sanitizers.

# Warnings are errors for our code wherever we build it (scripts, CI). A packager on another
# compiler, whose new warnings we have not met yet, turns this off and still sees them.
option(CUTPATH_WERROR "Treat warnings in our own code as errors" ON)

add_library(cutpath_options INTERFACE)
if(CUTPATH_WERROR)
  target_compile_options(cutpath_options INTERFACE -Werror)
endif()
target_compile_options(cutpath_options INTERFACE -Wall -Wextra
  -Wpedantic
  -Wshadow                 # a local that hides a field or an outer local
  -Wfloat-conversion       # a floating value silently narrowed or truncated (double to float, float to int)
  -Wold-style-cast
  -Wcast-qual
  -Wnon-virtual-dtor
  -Woverloaded-virtual
  -Wsuggest-override
  -Wimplicit-fallthrough
  -Wformat=2
  -Wmissing-declarations   # a free function that is neither declared in a header nor file-local
  -Wextra-semi
  -Wundef
  -Wredundant-decls
  -Wmismatched-tags)
# Left off, measured on the whole tree with GCC 12 at -O2: the rest of -Wconversion (int to
# float and integer narrowing; 10 places, and new code meets it at once), -Wsign-conversion
# (25 places, all int indexes into containers), -Wdouble-promotion (30, the double game clock
# by design), -Wnull-dereference and -Wzero-as-null-pointer-constant (false positives inside
# libstdc++ and in the frames GCC 12 makes for coroutines), -Wuseless-cast (a uint64_t to
# size_t cast is useless here and needed on 32-bit targets such as the web build) and
# -Wcast-align=strict (SDL hands audio buffers over as bytes).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(cutpath_options INTERFACE -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Clang's -Wextra-semi also takes in C++98 compatibility, which forbids the `;` after
  # emscripten's EM_JS definitions at namespace scope.
  target_compile_options(cutpath_options INTERFACE -Wno-c++98-compat-extra-semi)
endif()
# GCC 12 reports -Wrestrict inside libstdc++ for `"literal" + std::string` at -O2
# (a known false positive of that release); it would fail every optimised build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(cutpath_options INTERFACE -Wno-restrict)
endif()
if(CUTPATH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CUTPATH_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  set(CUTPATH_SANITIZE ON)
  target_compile_options(cutpath_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(CUTPATH_SANITIZE)
  target_compile_options(cutpath_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(cutpath_options INTERFACE -fsanitize=address,undefined)
endif()

# The linker: mold, else lld, else the compiler's own (GNU ld). An executable here takes in the
# whole engine: under the sanitizers GNU ld spends ~1.3 s of CPU on each of the ~20 test
# executables, mold a quarter of that. Not for the web build (emscripten's wasm-ld).
if(NOT EMSCRIPTEN AND NOT DEFINED CUTPATH_LINKER)
  include(CheckLinkerFlag)
  foreach(candidate mold lld)
    check_linker_flag(CXX "-fuse-ld=${candidate}" CUTPATH_HAVE_LINKER_${candidate})
    if(CUTPATH_HAVE_LINKER_${candidate})
      set(CUTPATH_LINKER ${candidate})
      break()
    endif()
  endforeach()
endif()
set(CUTPATH_LINKER "${CUTPATH_LINKER}" CACHE STRING "The linker for -fuse-ld= (mold, lld; empty: the compiler's own)")
if(CUTPATH_LINKER)
  add_link_options(-fuse-ld=${CUTPATH_LINKER})
endif()

# cutpath_module(NAME SOURCES... DEPS ...): one static library of the engine or game,
# rooted at the source tree so includes read "platform/core/Vector3.h".
function(cutpath_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC cutpath_options ${M_PUBLIC_DEPS} PRIVATE ${M_DEPS})
  cutpath_use_pch(${name} engine)
endfunction()

# Components register themselves by name from static objects next to their
# definitions; an executable must keep every object file of the libraries that
# hold components, or the linker drops those registrations.
# The archives go in whole, once, ahead of the ordinary (transitive) link items.
function(cutpath_link_components target)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "$<TARGET_FILE:${lib}>")
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
  list(JOIN files "," joined)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive,${joined},--no-whole-archive")
endfunction()

# cutpath_test(NAME [COUNT_ALLOCATIONS] SOURCES... LIBS ... COMPONENT_LIBS ...): one GoogleTest
# executable run by ctest. COUNT_ALLOCATIONS builds in the counting operator new of tests/support.
function(cutpath_test name)
  cmake_parse_arguments(T "COUNT_ALLOCATIONS" "" "SOURCES;LIBS;COMPONENT_LIBS" ${ARGN})
  if(T_COUNT_ALLOCATIONS)
    list(APPEND T_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE cutpath_options ${T_LIBS} GTest::gtest GTest::gtest_main)
  cutpath_use_pch(${name} tests)
  if(T_COMPONENT_LIBS)
    cutpath_link_components(${name} ${T_COMPONENT_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE
    CUTPATH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CUTPATH_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Precompiled headers: the standard headers that most sources include (~0.5 s of each source's
# compile) for the engine, the game and the app (cutpath_use_pch(TARGET engine)), and GoogleTest
# with them for the tests (cutpath_use_pch(TARGET tests); GoogleTest alone is ~0.7 s of each test
# source under the sanitizers), parsed once a build instead of once a source. Each is made by
# its own small target, cutpath_engine_pch or cutpath_tests_pch, with the shared compile options
# and none of the users' definitions, so that every user takes it as it is: GCC refuses a header
# compiled under another -D of a macro it looks at, and CMake's -Winvalid-pch with -Werror makes
# that refusal a build error. SDL's pkg-config flags define _REENTRANT, which glibc's headers
# look at (and otherwise ignore): the headers and all their users are compiled with it.
# Off by default for GCC 12's optimised builds (-O1 and above, -Os, -Ofast): there GCC reports libstdc++'s own string copies
# (-Warray-bounds, -Wstringop-overflow, -Wstringop-overread: `"literal" + std::string`, as with
# -Wrestrict above) in a dozen sources once the headers come precompiled, as it does not for the
# same headers parsed in place. So the Release build compiles every source on its own includes
# and is where a missing #include shows (CUTPATH_PCH=OFF does the same for any build).
# What counts is the optimisation level the compiler is given (the last -O in the flags of
# this build type), not the build type's name: a Debug build with -O1 in its flags is optimised.
set(_pch_default ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _build_type)
  string(REGEX MATCHALL "(^| )-O[^ ]*" _levels "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_build_type}}")
  set(_level "-O0")
  if(_levels)
    list(GET _levels -1 _level)
    string(STRIP "${_level}" _level)
  endif()
  if(NOT _level MATCHES "^-O(0|g)?$")
    set(_pch_default OFF)
  endif()
endif()
option(CUTPATH_PCH "Precompiled standard and GoogleTest headers" ${_pch_default})
set(CUTPATH_ENGINE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <functional> <map> <memory>
  <optional> <span> <string> <string_view> <unordered_map> <utility> <vector>)
set(CUTPATH_TESTS_PCH_HEADERS ${CUTPATH_ENGINE_PCH_HEADERS} <gtest/gtest.h> <chrono> <fstream> <set> <sstream>)

function(cutpath_use_pch target kind)
  if(NOT CUTPATH_PCH)
    return()
  endif()
  set(pch cutpath_${kind}_pch)
  if(NOT TARGET ${pch})
    string(TOUPPER ${kind} upper)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${pch}.cpp CONTENT "// compiled for the precompiled header ${pch}\n")
    add_library(${pch} OBJECT ${PROJECT_BINARY_DIR}/${pch}.cpp)
    target_link_libraries(${pch} PRIVATE cutpath_options)
    if(kind STREQUAL "tests")
      target_link_libraries(${pch} PRIVATE GTest::gtest)
    endif()
    target_precompile_headers(${pch} PRIVATE ${CUTPATH_${upper}_PCH_HEADERS})
    target_compile_definitions(${pch} PRIVATE _REENTRANT)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  target_compile_definitions(${target} PRIVATE _REENTRANT)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(cutpath_add_areas)
  file(GLOB areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(a ${areas})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${a}/CMakeLists.txt)
      add_subdirectory(${a})
    endif()
  endforeach()
endfunction()

# cutpath_check_module_links(TARGET EARLIER...): stops the configure step when the engine
# module TARGET links an engine module that is not among EARLIER (the modules before it).
function(cutpath_check_module_links target)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS direct usage)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
    if(dep MATCHES "^cutpath_(platform|render)_" AND NOT dep STREQUAL target AND NOT dep IN_LIST ARGN)
      message(FATAL_ERROR "${target} links ${dep}, which is not an engine module before it "
                          "(the order is CUTPATH_PLATFORM_MODULES in platform/CMakeLists.txt)")
    endif()
  endforeach()
endfunction()
