# Fails when code above the engine layers looks the session up instead of being handed it. What a
# session holds (the collaborators the windows hand over, the state they show) is set through a
# reference to the session; the lookup of the newest session alive is left to the engine layers
# (runtime, dao, platform, which read their own settings from it) and to each part's own unit
# (<folder>/*_session.cpp), whose free shorthands only read.
# LAYERS: the folders to look in (BIZ_LAYERS of CMakeLists.txt).
# Run as: cmake -DSOURCE_DIR=<source> "-DLAYERS=runtime;dao;..." -P check_session_lookup.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS)
  message(FATAL_ERROR "LAYERS does not name the folders to look in")
endif()

set(_engine runtime dao platform)
set(_faults "")
foreach(_layer ${LAYERS})
  if(_layer IN_LIST _engine)
    continue()
  endif()
  file(GLOB_RECURSE _found "${SOURCE_DIR}/${_layer}/*.cpp" "${SOURCE_DIR}/${_layer}/*.h")
  foreach(_file ${_found})
    file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
    if(_rel MATCHES "^[^/]+/[^/]*_session\\.cpp$" OR _rel STREQUAL "app/session.cpp")
      continue()
    endif()
    file(STRINGS "${_file}" _hits REGEX "newestSessionWith|RuntimeSession::newest")
    if(_hits)
      list(APPEND _faults "  ${_rel}: looks the session up")
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "code that must be handed its session:\n${_text}")
endif()
message(STATUS "only the engine layers and the session parts' own units look the session up")
