# Shared build rules: warnings as errors for our own code, optional sanitizers.

add_library(cutpath_options INTERFACE)
target_compile_options(cutpath_options INTERFACE -Wall -Wextra -Werror)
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

# cutpath_module(NAME SOURCES... DEPS ...): one static library of the engine or game,
# rooted at the source tree so includes read "platform/core/Vector3.h".
function(cutpath_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC cutpath_options ${M_PUBLIC_DEPS} PRIVATE ${M_DEPS})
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
  if(T_COMPONENT_LIBS)
    cutpath_link_components(${name} ${T_COMPONENT_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE
    CUTPATH_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CUTPATH_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, except
# those named in CUTPATH_SKIP_MODULES (work in progress left out of a build tree).
function(cutpath_add_areas)
  file(GLOB areas LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(a ${areas})
    if(a IN_LIST CUTPATH_SKIP_MODULES)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${a}/CMakeLists.txt)
      add_subdirectory(${a})
    endif()
  endforeach()
endfunction()
