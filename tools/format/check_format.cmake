# The format check: every C++ file in ROOT is as clang-format (the tree's .clang-format) would
# write it. Lists the files that differ and fails; `clang-format -i FILE` mends one.
#
#   cmake -DROOT=<tree> -P check_format.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "format check: give the tree to check with -DROOT=")
endif()
find_program(CLANG_FORMAT NAMES clang-format clang-format-14 REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/tree_sources.cmake)
list_tree_sources(${ROOT} sources)

# One clang-format run for the whole tree; each difference it reports starts "FILE:LINE:COL:".
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${ROOT} ERROR_VARIABLE report OUTPUT_QUIET)
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (warning|error)" findings "${report}")
set(differing "")
foreach(finding IN LISTS findings)
  string(REGEX REPLACE ":[0-9]+:[0-9]+: (warning|error)$" "" file "${finding}")
  list(APPEND differing ${file})
endforeach()
list(REMOVE_DUPLICATES differing)

list(LENGTH differing count)
if(count GREATER 0)
  list(JOIN differing "\n  " listed)
  message(FATAL_ERROR "format check: ${count} files differ from .clang-format "
                      "(clang-format -i mends them):\n  ${listed}")
endif()
list(LENGTH sources checked)
message("format check: ${checked} files as clang-format writes them")
