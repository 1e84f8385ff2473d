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

# zarvo_add_tests(<area> [LINK <targets>...] [LABELS <extra labels>...]
#                 [LAUNCHER <program or target> [<arguments>...]])
# Every test_*.cpp in the calling folder becomes one GoogleTest program,
# registered with CTest under the area's label (and with the environment
# entries of ZARVO_TEST_ENVIRONMENT_<area>, when set). With a launcher, CTest
# runs the launcher with the test program as its last argument (a launcher
# that is a target of the build is built before the tests); a launcher's
# exit status 77 marks the test as skipped.
function(zarvo_add_tests area)
  cmake_parse_arguments(ARG "" "" "LINK;LABELS;LAUNCHER" ${ARGN})
  set(launcher ${ARG_LAUNCHER})
  if(launcher)
    list(GET launcher 0 launcher_program)
    if(TARGET ${launcher_program})
      list(REMOVE_AT launcher 0)
      list(PREPEND launcher "$<TARGET_FILE:${launcher_program}>")
    endif()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  foreach(src IN LISTS test_sources)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${area}_${name}")
    add_executable(${target} "${src}")
    target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main Threads::Threads)
    if(launcher)
      add_test(NAME ${target} COMMAND ${launcher} $<TARGET_FILE:${target}>)
      set_tests_properties(${target} PROPERTIES SKIP_RETURN_CODE 77)
      if(TARGET ${launcher_program})
        add_dependencies(${target} ${launcher_program})
      endif()
    else()
      add_test(NAME ${target} COMMAND ${target})
    endif()
    set(labels ${area} ${ARG_LABELS})
    # Suites that exercise several threads end in "_threads"; CI also runs
    # them under ThreadSanitizer.
    if(name MATCHES "_threads$")
      list(APPEND labels threads)
    endif()
    set_tests_properties(${target} PROPERTIES LABELS "${labels}" TIMEOUT 300)
    # An area may give its tests an environment: ZARVO_TEST_ENVIRONMENT_<area>.
    if(ZARVO_TEST_ENVIRONMENT_${area})
      set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT ${ZARVO_TEST_ENVIRONMENT_${area}})
    endif()
  endforeach()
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
