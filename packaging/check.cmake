# Checks the Debian package the package build made: lintian passes it, and
# what it installs works. The package is extracted with dpkg-deb -x into a
# throwaway root, which needs no root rights and leaves the machine's own
# package database alone; then the installed binary converts the installed
# manual with the installed table, and the list must be the one the build's
# own binary makes from the sources. The installed man page must format
# without a warning. The root is removed at the end.
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -P check.cmake
file(GLOB debs ${BUILD_DIR}/calclist_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${BUILD_DIR}, found: ${debs}")
endif()
message(STATUS "checking ${debs}")

execute_process(COMMAND lintian --fail-on error,warning --display-info ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "lintian:\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian failed: ${rc}")
endif()

execute_process(COMMAND dpkg-deb --field ${debs} Section Maintainer Depends
                OUTPUT_VARIABLE fields RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT fields MATCHES "Section: utils" OR NOT fields MATCHES "Maintainer: ")
  message(FATAL_ERROR "package fields: ${fields}")
endif()

set(root ${BUILD_DIR}/installed-root)
set(work ${BUILD_DIR}/installed-work)
file(REMOVE_RECURSE ${root} ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND dpkg-deb -x ${debs} ${root} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${rc}")
endif()
foreach(f usr/bin/calclist usr/share/calclist/cvt.lst usr/share/calclist/Calclist.doc
          usr/share/man/man1/calclist.1.gz usr/share/doc/calclist/copyright
          usr/share/doc/calclist/changelog.gz usr/share/doc/calclist/README.md.gz
          usr/share/bash-completion/completions/calclist)
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "not in the package: /${f}")
  endif()
endforeach()

set(share ${root}/usr/share/calclist)
execute_process(COMMAND ${root}/usr/bin/calclist -t ${share}/cvt.lst ${share}/Calclist.doc
                        installed.hp
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "installed calclist failed: ${rc} ${out} ${err}")
endif()
execute_process(COMMAND ${BUILD_DIR}/calclist -t ${SOURCE_DIR}/cvt.lst ${SOURCE_DIR}/Calclist.doc
                        built.hp
                WORKING_DIRECTORY ${work} RESULT_VARIABLE rc)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${work}/installed.hp ${work}/built.hp
                RESULT_VARIABLE differ)
if(NOT rc EQUAL 0 OR NOT differ EQUAL 0)
  message(FATAL_ERROR "the installed calclist made another list than the build's")
endif()

# The installed binary names the installed table.
execute_process(COMMAND ${root}/usr/bin/calclist --help OUTPUT_VARIABLE help)
if(NOT help MATCHES "/usr/share/calclist/cvt.lst")
  message(FATAL_ERROR "--help does not name /usr/share/calclist/cvt.lst:\n${help}")
endif()

execute_process(COMMAND man --warnings -E UTF-8 -l ${root}/usr/share/man/man1/calclist.1.gz
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l of the installed page: ${rc}\n${warnings}")
endif()

# The installed completion offers the options.
set(complete "source \"$1\"; COMP_WORDS=(calclist --wr); COMP_CWORD=1; _calclist")
execute_process(COMMAND bash -c "${complete}; echo \"\${COMPREPLY[*]}\"" completion
                        ${root}/usr/share/bash-completion/completions/calclist
                OUTPUT_VARIABLE offered OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT offered STREQUAL "--wrap")
  message(FATAL_ERROR "the completion of --wr offers: ${offered}")
endif()

file(REMOVE_RECURSE ${root} ${work})
