# Shared build helpers.

# Warning flags for our own targets.
function(dm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(DIORAMIX_SANITIZE)
    # GCC 12 reports false "maybe uninitialized" warnings inside <regex> and
    # <functional> once the sanitizers instrument them.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(DIORAMIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# dm_program_flags(<target>): DIORAMIX_PROGRAM_FLAGS on the own sources of a
# test or benchmark program (CI builds them unoptimized: the code they test
# or time lives in the libraries, which keep the build's optimization).
set(DIORAMIX_PROGRAM_FLAGS "" CACHE STRING "Extra compile flags for the sources of test and benchmark programs")
function(dm_program_flags target)
  if(DIORAMIX_PROGRAM_FLAGS)
    separate_arguments(flags UNIX_COMMAND "${DIORAMIX_PROGRAM_FLAGS}")
    target_compile_options(${target} PRIVATE ${flags})
  endif()
endfunction()

# dm_sources(<out-var> <dir>): the .cpp files of a directory (not its tests).
function(dm_sources out dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# dm_add_library(<name> DIR <dir> [LIBS <libs...>]): a static library from the
# sources of one directory, with the repository root on the include path.
function(dm_add_library name)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  dm_sources(srcs ${A_DIR})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  dm_warnings(${name})
endfunction()

# dm_add_tests(<dir> LIBS <libs...>): one GoogleTest executable for the tests
# of <dir>/tests, registered with ctest and labelled by directory. The test
# data folder is passed as DM_TESTDATA. With DIORAMIX_TESTS_IN_ALL off the
# program is built only when asked for by name.
function(dm_add_tests dir)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tsrcs CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT tsrcs)
    return()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  string(REPLACE "/" "_" tname "${rel}")
  string(TOLOWER "${tname}_tests" tname)
  add_executable(${tname} ${tsrcs})
  if(NOT DIORAMIX_TESTS_IN_ALL)
    set_target_properties(${tname} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_link_libraries(${tname} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${tname} PRIVATE DM_TESTDATA="${dir}/tests/testdata"
                                              DM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  dm_warnings(${tname})
  dm_program_flags(${tname})
  gtest_discover_tests(${tname} PROPERTIES LABELS "${rel}" DISCOVERY_TIMEOUT 60)
endfunction()

# dm_link_whole(<library>...): links each library whole into a shared object
# of its own with nothing left undefined, so that code calling what only a
# layer above defines fails the build. The target link_checks builds them all;
# with AddressSanitizer (whose runtime each shared object then names) only
# when asked for. Not in the ThreadSanitizer or fuzzing builds.
function(dm_link_whole)
  if(DIORAMIX_TSAN OR DIORAMIX_FUZZ)
    return()
  endif()
  set(probe ${PROJECT_BINARY_DIR}/generated/LinkWhole.cpp)
  file(CONFIGURE OUTPUT ${probe} CONTENT "// Nothing: the libraries linked whole are the content.\n")
  if(NOT TARGET link_checks)
    add_custom_target(link_checks)
  endif()
  foreach(lib ${ARGN})
    add_library(${lib}_whole SHARED ${probe})
    if(DIORAMIX_SANITIZE)
      set_target_properties(${lib}_whole PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    target_link_libraries(${lib}_whole PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    target_link_options(${lib}_whole PRIVATE LINKER:--no-undefined)
    add_dependencies(link_checks ${lib}_whole)
  endforeach()
endfunction()

# dm_unity_libraries(<path-suffix>...): with CMAKE_UNITY_BUILD on (CI's
# sanitized builds) only the libraries are built in batches; programs (tests,
# benchmarks, tools) keep one file per unit (test files keep fixtures and
# helpers under the same names), and so do the library sources whose path ends
# in one of the suffixes: each keeps file-local helpers or constants under a
# name another file of its library uses too. Call once, after every target.
function(dm_unity_libraries)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        continue()
      endif()
      if(type STREQUAL "EXECUTABLE")
        set_target_properties(${t} PROPERTIES UNITY_BUILD OFF)
        continue()
      endif()
      get_target_property(srcs ${t} SOURCES)
      foreach(src ${srcs})
        foreach(suffix ${ARGN})
          string(LENGTH "${src}" n)
          string(LENGTH "${suffix}" m)
          if(n GREATER_EQUAL m)
            math(EXPR start "${n} - ${m}")
            string(SUBSTRING "${src}" ${start} -1 tail)
            if(tail STREQUAL suffix)
              set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
          endif()
        endforeach()
      endforeach()
    endforeach()
  endwhile()
endfunction()
