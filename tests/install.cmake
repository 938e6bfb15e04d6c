# Installs the build into a fresh prefix, then converts the installed manual
# with the installed binary, from a directory holding the installed table.
# cmake -DBUILD_DIR=... -DPREFIX=... -P install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/calclist share/man/man1/calclist.1.gz share/calclist/Calclist.doc
          share/calclist/cvt.lst)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${PREFIX}/work)
file(COPY ${PREFIX}/share/calclist/cvt.lst DESTINATION ${PREFIX}/work)
execute_process(COMMAND ${PREFIX}/bin/calclist ${PREFIX}/share/calclist/Calclist.doc Calclist.hp
                WORKING_DIRECTORY ${PREFIX}/work RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "installed calclist failed: ${rc} ${out}")
endif()
# The list starts with the transfer header, an LF and the list opener, as
# the list format spells them.
file(STRINGS ${SOURCE_DIR}/document/listformat.h format REGEX "(transferheader|listopen) = ")
string(REGEX MATCH "transferheader = \"([^\"]*)\"" _ "${format}")
# file(STRINGS) writes each ";" of a line as "\;".
string(REPLACE "\\;" ";" header "${CMAKE_MATCH_1}")
string(REGEX MATCH "listopen = \"([^\"]*)\"" _ "${format}")
set(expected "${header}\n${CMAKE_MATCH_1}")
# Compared in hex, as the header holds the ";" that CMake splits lists at.
string(HEX "${expected}" expected)
string(LENGTH "${expected}" length)
math(EXPR length "${length} / 2")
file(READ ${PREFIX}/work/Calclist.hp head LIMIT ${length} HEX)
if(header STREQUAL "" OR NOT head STREQUAL expected)
  message(FATAL_ERROR "unexpected list start: ${head}, not ${expected}")
endif()
file(REMOVE_RECURSE ${PREFIX})
