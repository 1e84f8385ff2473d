# Runs the ANTLR 3 tool for zarvo_antlr3_grammar:
#   cmake -DTOOL=<antlr3> -DGRAMMAR=<file.g> -DOUTPUT=<folder> -P ZarvoAntlr3Run.cmake
# The tool prints on every run a long series of harmless "warning(24)"
# template messages; those are dropped and everything else is shown. A
# failing run fails the build and leaves no generated file behind.

file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(
  COMMAND "${TOOL}" -fo "${OUTPUT}" "${GRAMMAR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)

# Drop each warning(24) line together with the line break before it.
string(REGEX REPLACE "\nwarning\\(24\\):[^\n]*" "" log "\n${log}")
string(STRIP "${log}" log)
if(NOT log STREQUAL "")
  message(NOTICE "${log}")
endif()

if(NOT result EQUAL 0)
  get_filename_component(name "${GRAMMAR}" NAME_WE)
  file(REMOVE "${OUTPUT}/${name}Lexer.c" "${OUTPUT}/${name}Lexer.h" "${OUTPUT}/${name}Parser.c"
       "${OUTPUT}/${name}Parser.h" "${OUTPUT}/${name}.tokens")
  message(FATAL_ERROR "${TOOL} failed on ${GRAMMAR} (${result})")
endif()
