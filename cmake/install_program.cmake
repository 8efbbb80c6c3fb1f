# Installing a program: every program beside brindlemark calls brindlemark_install_program with
# its target. Destinations are relative, so everything lands under CMAKE_INSTALL_PREFIX (and
# DESTDIR, when given) and nothing outside it.
include(GNUInstallDirs)

function(brindlemark_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
