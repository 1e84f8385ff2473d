# ANTLR 3: the code generator (Java, run at build time) and the C runtime that
# the generated recognizers call. The runtime comes without CMake or
# pkg-config files. The shared library is used: Debian's static archive is not
# built as position-independent code and cannot go into the plug-in shared
# objects (its C runtime keeps no state, so two plug-ins may share it).

find_program(ANTLR3_TOOL antlr3)
find_path(ANTLR3C_INCLUDE_DIR antlr3.h)
find_library(ANTLR3C_LIBRARY NAMES antlr3c)
if(NOT ANTLR3_TOOL OR NOT ANTLR3C_INCLUDE_DIR OR NOT ANTLR3C_LIBRARY)
  message(FATAL_ERROR "ANTLR 3 (the antlr3 tool and the libantlr3c C runtime) not found; "
                      "run tools/install-deps.sh")
endif()

if(NOT TARGET Antlr3c::antlr3c)
  add_library(Antlr3c::antlr3c UNKNOWN IMPORTED)
  set_target_properties(Antlr3c::antlr3c PROPERTIES
    IMPORTED_LOCATION "${ANTLR3C_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ANTLR3C_INCLUDE_DIR}")
endif()

# zarvo_antlr3_grammar(<target> <grammar.g>)
# Generates the C lexer and parser of a combined grammar into the build tree
# and compiles them into <target>. They are regenerated only when the grammar
# changes. The generated headers are visible to <target>'s own sources only:
# they turn every token name into a global macro, so include them in one
# source file and never in a header.
function(zarvo_antlr3_grammar target grammar)
  get_filename_component(grammar_path "${grammar}" ABSOLUTE)
  get_filename_component(grammar_dir "${grammar_path}" DIRECTORY)
  get_filename_component(grammar_file "${grammar_path}" NAME)
  get_filename_component(name "${grammar_path}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/antlr3/${name}")
  set(sources "${out}/${name}Lexer.c" "${out}/${name}Parser.c")
  set(headers "${out}/${name}Lexer.h" "${out}/${name}Parser.h")
  set(runner "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ZarvoAntlr3Run.cmake")

  # The tool runs in the grammar's folder on the bare file name, so that no
  # absolute path ends up in the generated files.
  add_custom_command(
    OUTPUT ${sources} ${headers}
    BYPRODUCTS "${out}/${name}.tokens"
    COMMAND "${CMAKE_COMMAND}" -DTOOL=${ANTLR3_TOOL} -DGRAMMAR=${grammar_file} -DOUTPUT=${out}
            -P "${runner}"
    WORKING_DIRECTORY "${grammar_dir}"
    DEPENDS "${grammar_path}" "${runner}"
    COMMENT "Generating the ${name} lexer and parser"
    VERBATIM)

  target_sources(${target} PRIVATE ${sources} ${headers})
  # Generated code: not ours to keep warning-free.
  set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "-w")
  target_include_directories(${target} SYSTEM PRIVATE "${out}")
  target_link_libraries(${target} PRIVATE Antlr3c::antlr3c)
endfunction()
