# Installs the build into a fresh prefix, then converts the installed manual
# with the installed binary, from a directory holding the installed table.
# cmake -DBUILD_DIR=... -DPREFIX=... -P install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/calclist share/man/man1/calclist.1 share/calclist/Calclist.doc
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
# "%%HP: T(3)A(D)F(.);", LF, "{ "
file(READ ${PREFIX}/work/Calclist.hp head LIMIT 22 HEX)
if(NOT head STREQUAL "252548503a20542833294128442946282e293b0a7b20")
  message(FATAL_ERROR "unexpected list start: ${head}")
endif()
file(REMOVE_RECURSE ${PREFIX})
