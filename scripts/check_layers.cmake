# Fails when a file of the program's own code includes a header of a folder above its own.
# The folders in their order, bottom first; a folder may include its own headers and those of the
# folders before it. Run as: cmake -DSOURCE_DIR=<source> -P check_layers.cmake
set(LAYERS runtime dao platform schema data workspace documents printing accounts staff masters
  queries tools app)

set(_faults "")
set(_rank 0)
foreach(_layer ${LAYERS})
  set(RANK_${_layer} ${_rank})
  math(EXPR _rank "${_rank} + 1")
endforeach()

foreach(_layer ${LAYERS})
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${_layer}/*.cpp" "${SOURCE_DIR}/${_layer}/*.h")
  foreach(_file ${_files})
    file(STRINGS "${_file}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" _target "${_line}")
      if(NOT DEFINED RANK_${_target})
        continue()
      endif()
      if(RANK_${_target} GREATER RANK_${_layer})
        file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
        string(STRIP "${_line}" _line)
        string(APPEND _faults "  ${_rel}: ${_line} (${_target}/ is above ${_layer}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "Includes against the order of the layers:\n${_faults}")
endif()
message(STATUS "Every include follows the order of the layers.")
