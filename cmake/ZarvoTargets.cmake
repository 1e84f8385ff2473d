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
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/Source/Common")
  target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
  if(ARG_LINK)
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
  endif()
endfunction()

# zarvo_add_tests(<area> [LINK <targets>...] [LABELS <extra labels>...])
# Every test_*.cpp in the calling folder becomes one GoogleTest program,
# registered with CTest under the area's label (and with the environment
# entries of ZARVO_TEST_ENVIRONMENT_<area>, when set).
function(zarvo_add_tests area)
  cmake_parse_arguments(ARG "" "" "LINK;LABELS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp")
  foreach(src IN LISTS test_sources)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${area}_${name}")
    add_executable(${target} "${src}")
    target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main Threads::Threads)
    add_test(NAME ${target} COMMAND ${target})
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
