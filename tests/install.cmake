# Installs the build into a fresh prefix, then converts the installed manual
# with the installed binary, from a directory holding the installed table, and
# compares the list with the one the build's binary makes; so too the README,
# installed gzip-compressed in the doc folder as Debian keeps it.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DCALCLIST=... -DPREFIX=... -P install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/calclist share/man/man1/calclist.1.gz share/calclist/Calclist.doc
          share/calclist/cvt.lst share/calclist/reader.hp share/calclist/reader.bin
          share/doc/calclist/README.md.gz share/doc/calclist/changelog.gz)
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
# The same list as the build's own binary writes from the source tree's manual
# and table.
file(MAKE_DIRECTORY ${PREFIX}/build)
file(COPY ${SOURCE_DIR}/cvt.lst DESTINATION ${PREFIX}/build)
execute_process(COMMAND ${CALCLIST} ${SOURCE_DIR}/Calclist.doc Calclist.hp
                WORKING_DIRECTORY ${PREFIX}/build RESULT_VARIABLE rc)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PREFIX}/work/Calclist.hp
                        ${PREFIX}/build/Calclist.hp RESULT_VARIABLE differ)
if(NOT rc EQUAL 0 OR NOT differ EQUAL 0)
  message(FATAL_ERROR "the installed list is not the build's own (status ${rc})")
endif()
# The compressed README reads as Markdown, as the README itself does.
execute_process(COMMAND ${PREFIX}/bin/calclist ${PREFIX}/share/doc/calclist/README.md.gz README.hp
                WORKING_DIRECTORY ${PREFIX}/work RESULT_VARIABLE rc ERROR_QUIET)
execute_process(COMMAND ${CALCLIST} ${SOURCE_DIR}/README.md README.hp
                WORKING_DIRECTORY ${PREFIX}/build ERROR_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PREFIX}/work/README.hp
                        ${PREFIX}/build/README.hp RESULT_VARIABLE differ)
if(NOT rc EQUAL 0 OR NOT differ EQUAL 0)
  message(FATAL_ERROR "the installed README.md.gz gives another list than README.md (status ${rc})")
endif()
file(REMOVE_RECURSE ${PREFIX})
