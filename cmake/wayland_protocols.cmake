# wayland_protocol_library(target xml...): a static library of the protocols' interface code as
# wayland-scanner makes it from their XML, with the headers "wayland/NAME-client-protocol.h" and
# "wayland/NAME-server-protocol.h" for those that link it.
function(wayland_protocol_library target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources)
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    set(out ${folder}/wayland/${name})
    add_custom_command(OUTPUT ${out}-client-protocol.h ${out}-server-protocol.h ${out}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/wayland
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER} server-header ${xml} ${out}-server-protocol.h
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}-protocol.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${out}-protocol.c ${out}-client-protocol.h ${out}-server-protocol.h)
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${folder})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()
