# The tree's C++ sources (.cpp, .h, .c) relative to ROOT, outside build folders and hidden
# ones: what the layer and format checks read.
function(list_tree_sources root out)
  file(GLOB top RELATIVE ${root} LIST_DIRECTORIES true ${root}/*)
  set(sources "")
  foreach(entry IN LISTS top)
    if(entry MATCHES "^(build|\\.)" OR NOT IS_DIRECTORY ${root}/${entry})
      continue()
    endif()
    file(GLOB_RECURSE found RELATIVE ${root} ${root}/${entry}/*.cpp ${root}/${entry}/*.h
         ${root}/${entry}/*.c)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
