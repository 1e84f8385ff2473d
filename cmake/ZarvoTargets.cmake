# Helpers shared by every CMakeLists of the project.

# zarvo_area_library(<target> DIRS <folder>... [LINK <targets>...])
# One static library per framework area, made of every .cpp below the given
# folders (relative to the calling CMakeLists).
function(zarvo_area_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  # An area whose folders hold headers only is an interface library: its
  # users get the include path and its links.
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/Source/Common")
    if(ARG_LINK)
      target_link_libraries(${target} INTERFACE ${ARG_LINK})
    endif()
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/Source/Common")
  target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
  if(ARG_LINK)
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# zarvo_add_tests(<area> [PROGRAM <name>] [SOURCES <file>...] [EXCLUDE <file>...]
#                 [ENTRY_SUFFIX <suffix>] [LINK <targets>...] [LABELS <extra labels>...]
#                 [LAUNCHER <program or target> [<arguments>...]])
# The test files of the calling folder (every test_*.cpp, or SOURCES; less
# EXCLUDE) are built into one GoogleTest program, <name> (default: the
# folder's name and "_tests"); those whose name ends in "_threads" go into a
# second program, <name>_threads. Building a few programs instead of one per
# file saves most of the link steps of a build.
#
# Each file stays one CTest entry, <area>_<file name><suffix> (labels: the area's,
# LABELS, and "threads" for a "_threads" file), that runs only that file's
# tests in a process of its own: the entry runs a hard link of that name
# beside the program (so the program finds itself, its path and its data
# folder "<link> data" under the file's own name, as a program built from
# that file alone would) with
# --test_source=<file> (tests/support/main/TestMain.cpp). The link can be
# run by hand the same way; the program itself, without that flag, runs all
# its tests. Entries get the environment ZARVO_TEST_ENVIRONMENT_<area> when
# set. With a launcher, CTest runs the launcher with the link and its flag
# as the last arguments (a launcher that is a target of the build is built
# before the tests); a launcher's exit status 77 marks the test as skipped.
#
# zarvo_test_program(<test name> <variable> [<link variable>]) sets
# <variable> to the program target that holds the test file of a CTest entry,
# for links, definitions and dependencies that a file needs, and <link
# variable> to the path of the entry's link. The custom target zarvo-threads-tests
# builds every "_threads" program (what the ThreadSanitizer pass runs).
function(zarvo_add_tests area)
  cmake_parse_arguments(ARG "" "PROGRAM;ENTRY_SUFFIX" "SOURCES;EXCLUDE;LINK;LABELS;LAUNCHER" ${ARGN})
  set(launcher ${ARG_LAUNCHER})
  if(launcher)
    list(GET launcher 0 launcher_program)
    if(TARGET ${launcher_program})
      list(REMOVE_AT launcher 0)
      list(PREPEND launcher "$<TARGET_FILE:${launcher_program}>")
    endif()
  endif()
  if(ARG_SOURCES)
    set(test_sources)
    foreach(src IN LISTS ARG_SOURCES)
      list(APPEND test_sources "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
    endforeach()
  else()
    file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  endif()
  foreach(src IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM test_sources "${CMAKE_CURRENT_SOURCE_DIR}/${src}")
  endforeach()
  set(program ${ARG_PROGRAM})
  if(NOT program)
    get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
    set(program "${folder}_tests")
  endif()

  set(plain_sources ${test_sources})
  list(FILTER plain_sources EXCLUDE REGEX "_threads\\.cpp$")
  set(threads_sources ${test_sources})
  list(FILTER threads_sources INCLUDE REGEX "_threads\\.cpp$")
  if(NOT TARGET zarvo-threads-tests)
    add_custom_target(zarvo-threads-tests)
  endif()

  foreach(kind plain threads)
    if(NOT ${kind}_sources)
      continue()
    endif()
    set(target ${program})
    if(kind STREQUAL "threads")
      set(target "${program}_threads")
      add_dependencies(zarvo-threads-tests ${target})
    endif()
    add_executable(${target} ${${kind}_sources})
    target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
    # The tests' own code is built for a quick build, not for speed: -O1
    # with line tables (the code under test keeps the build type's
    # optimisation; sanitizer builds already build everything so), which
    # halves the time of the test files, most of the build. GoogleTest's
    # header, which every test file includes first, is compiled once per
    # program (in a unity build each batch already compiles it once, and a
    # precompiled header would cost more than it saves).
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" AND NOT (ZARVO_ASAN OR ZARVO_TSAN))
      target_compile_options(${target} PRIVATE -O1 -g1)
    endif()
    # Under AddressSanitizer the tests' own code is compiled without
    # optimisation and without the fuzzers' coverage (only the fuzz targets
    # and the libraries they reach need it): clang spends most of a test
    # batch instrumenting and optimising large test bodies, and this makes
    # them compile in well under half the time. The code under test keeps
    # -O1 and both sanitizers; every check the tests make still runs under
    # them.
    if(ZARVO_ASAN)
      target_compile_options(${target} PRIVATE -O0)
      if(ZARVO_FUZZ)
        target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
      endif()
    endif()
    if(NOT ZARVO_UNITY_BUILD)
      target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_LINK} ZarvoTestMain Threads::Threads)
    if(launcher AND TARGET ${launcher_program})
      add_dependencies(${target} ${launcher_program})
    endif()

    foreach(src IN LISTS ${kind}_sources)
      get_filename_component(name "${src}" NAME_WE)
      get_filename_component(file "${src}" NAME)
      set(test "${area}_${name}${ARG_ENTRY_SUFFIX}")
      set(link "${CMAKE_CURRENT_BINARY_DIR}/${test}")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E rm -f "${link}"
        COMMAND "${CMAKE_COMMAND}" -E create_hardlink "$<TARGET_FILE:${target}>" "${link}"
        VERBATIM)
      set_property(GLOBAL PROPERTY ZARVO_TEST_PROGRAM_${test} ${target})
      set_property(GLOBAL PROPERTY ZARVO_TEST_LINK_${test} "${link}")
      if(launcher)
        add_test(NAME ${test} COMMAND ${launcher} "${link}" "--test_source=${file}")
        set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
      else()
        add_test(NAME ${test} COMMAND "${link}" "--test_source=${file}")
      endif()
      set(labels ${area} ${ARG_LABELS})
      # Suites that exercise several threads end in "_threads"; CI also runs
      # them under ThreadSanitizer.
      if(kind STREQUAL "threads")
        list(APPEND labels threads)
      endif()
      set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT 300)
      # An area may give its tests an environment: ZARVO_TEST_ENVIRONMENT_<area>.
      if(ZARVO_TEST_ENVIRONMENT_${area})
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${ZARVO_TEST_ENVIRONMENT_${area}})
      endif()
    endforeach()
  endforeach()
endfunction()

function(zarvo_test_program test variable)
  get_property(program GLOBAL PROPERTY ZARVO_TEST_PROGRAM_${test})
  if(NOT program)
    message(FATAL_ERROR "zarvo_test_program: no test program holds the test ${test}")
  endif()
  set(${variable} ${program} PARENT_SCOPE)
  if(ARGC GREATER 2)
    get_property(link GLOBAL PROPERTY ZARVO_TEST_LINK_${test})
    set(${ARGV2} "${link}" PARENT_SCOPE)
  endif()
endfunction()

# zarvo_add_fuzz_target(<area> <name> LINK <targets>... [RUNS <n>] [MAX_LEN <n>]
#                       [DICT <file>] [ARGS <libFuzzer flags>...])
# The libFuzzer target fuzz_<name>.cpp of the calling test folder, built only
# with ZARVO_FUZZ, as the program <area>_fuzz_<name>. Its seed corpus is the
# folder corpus/<name> beside it (valid inputs kept in the repository), its
# dictionary (optional) a file relative to the calling folder.
#
# Registered with CTest (label fuzz) as a bounded run: RUNS inputs (default
# 2000) after the seeds, from a fixed seed, new inputs going to a scratch
# folder in the build tree that each run starts afresh, so the repository is
# never written. Crashing inputs land in <build>/fuzz/<program>/. A longer run
# by hand:
#   build-fuzz/tests/<area>/<program> -max_total_time=600 -jobs=2 \
#     build-fuzz/fuzz/<program>/corpus tests/<area>/corpus/<name>
# (add -dict=... as the CTest command line shows: ctest -N -V -R <program>).
# All fuzz targets hang under the custom target zarvo-fuzzers.
function(zarvo_add_fuzz_target area name)
  if(NOT ZARVO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "RUNS;MAX_LEN;DICT" "LINK;ARGS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 2000)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  set(target "${area}_fuzz_${name}")
  add_executable(${target} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${name}.cpp")
  target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_LINK} Threads::Threads)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  if(NOT TARGET zarvo-fuzzers)
    add_custom_target(zarvo-fuzzers)
  endif()
  add_dependencies(zarvo-fuzzers ${target})

  set(seeds "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  if(NOT IS_DIRECTORY "${seeds}")
    message(FATAL_ERROR "fuzz target ${target}: no seed corpus in ${seeds}")
  endif()
  set(work "${PROJECT_BINARY_DIR}/fuzz/${target}")
  set(flags -runs=${ARG_RUNS} -seed=1 -max_len=${ARG_MAX_LEN} -timeout=30 -rss_limit_mb=2048
            -print_final_stats=1 -artifact_prefix=${work}/ ${ARG_ARGS})
  if(ARG_DICT)
    list(APPEND flags "-dict=${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT}")
  endif()
  list(JOIN flags " " flag_text)
  add_test(NAME ${target}
           COMMAND sh -c "rm -rf '${work}/corpus' && mkdir -p '${work}/corpus' && exec \"$0\" ${flag_text} '${work}/corpus' '${seeds}'"
                   $<TARGET_FILE:${target}>)
  set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 900)
endfunction()
