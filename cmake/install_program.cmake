# Installing a program: every program beside brindlemark calls brindlemark_install_program with
# its target. Destinations are relative, so everything lands under CMAKE_INSTALL_PREFIX (and
# DESTDIR, when given) and nothing outside it.
include(GNUInstallDirs)

# The program's own shared objects (the SDL host) go into a folder of the library directory, which
# the programs find from their own folder by this relative path.
set(BRINDLEMARK_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/brindlemark)
file(RELATIVE_PATH BRINDLEMARK_LIBRARY_FROM_BINDIR /${CMAKE_INSTALL_BINDIR}
  /${BRINDLEMARK_LIBRARY_DIR})

# An installed name given after the target puts the program into bin/ under that name (left
# unstripped by `cmake --install --strip`; a package's own strip step takes it).
function(brindlemark_install_program target)
  if(ARGC GREATER 1)
    install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${ARGV1})
    set_property(GLOBAL APPEND PROPERTY BRINDLEMARK_INSTALLED_PROGRAMS ${ARGV1})
  else()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    set_property(GLOBAL APPEND PROPERTY BRINDLEMARK_INSTALLED_PROGRAMS $<TARGET_FILE_NAME:${target}>)
  endif()
endfunction()

# The install test checks the prefix against this list: installed_programs.txt in the build
# folder, one program's file name a line, written once every folder has named its programs.
function(brindlemark_write_installed_programs)
  get_property(programs GLOBAL PROPERTY BRINDLEMARK_INSTALLED_PROGRAMS)
  set(lines "")
  foreach(program ${programs})
    string(APPEND lines "${program}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/installed_programs.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL brindlemark_write_installed_programs)
