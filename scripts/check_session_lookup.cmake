# Fails when code looks the session up instead of being handed it, and when a file calls one of the
# free shorthands that reached the session behind the caller's back (all gone; the names stay
# forbidden as bare calls so that none comes back).
#
# The lookup of the current session (runtime/session_handle.h) is left to the engine layers
# (runtime, dao, platform, which read their own settings from it) and to the program session's
# own unit (app/session.*), which makes a session current. A lookup is found whatever its case,
# and so are the names of the lookups that went before (the newest session alive):
# `RequireNewestSessionWith` is as much a lookup as any spelling. The parts' own units
# (<folder>/*_session.cpp and .h) declare and define members bearing the shorthands' names, so
# only the lookup is looked for there.
#
# LAYERS: the folders of the program to look in (BIZ_LAYERS of CMakeLists.txt); OTHER_DIRS: further
# folders (tests, benchmarks) looked in for the shorthands only, without tests/layers/faults.
# Run as: cmake -DSOURCE_DIR=<source> "-DLAYERS=runtime;dao;..." "-DOTHER_DIRS=tests;bench"
#   -P check_session_lookup.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS)
  message(FATAL_ERROR "LAYERS does not name the folders to look in")
endif()

set(_engine runtime dao platform)
set(_lookups "newestsessionwith" "runtimesession::newest" "sessionhandle")

set(_shorthands
  # data
  appState operationLogEcho sessionEvents operationLogState optionsSlot logOnChecks databaseFileRenamer
  shareDatabasesWithBoundSources
  # workspace
  currentTask setCurrentTask displayPaneView treePaneView lineGridState lineGridView mainWindowView
  mainWindowRoutines propertyBar propertyBarPaneView shellRoutines taskBarList taskListRoutines taskStarters
  documentStarterSteps
  # workspace: the helpers that were built over them
  currentKind currentTaskKey clearCurrentTask
  # documents
  closingView documentPrinter attendancePosting fieldChecks rememberEditedLine forgetEditedLine editedLine
  placeLookupCache checkScratch numberPad
  # printing
  spoolState textMeasure queryResultView previewPages ShowPrintPreview ClosePrintPreview
  # app
  functionCallMarker dispatchRoutines dispatchWindows)
list(JOIN _shorthands "|" _names)
# A call or declaration by the bare name, or qualified by a namespace; a member of an object
# (`session.propertyBar()`, `part->numberPad()`) is not a shorthand.
set(_call_regex "(^|[^A-Za-z0-9_.>])(${_names})[ \t]*\\(")

# A part's own unit: its members bear the shorthands' names.
function(_part_unit rel cpp header)
  set(${cpp} FALSE PARENT_SCOPE)
  set(${header} FALSE PARENT_SCOPE)
  if(rel MATCHES "^[^/]+/[^/]*_session\\.cpp$" OR rel STREQUAL "app/session.cpp")
    set(${cpp} TRUE PARENT_SCOPE)
  elseif(rel MATCHES "^[^/]+/[^/]*_session\\.h$" OR rel STREQUAL "app/session.h")
    set(${header} TRUE PARENT_SCOPE)
  endif()
endfunction()

set(_faults "")
set(_files "")
foreach(_dir ${LAYERS} ${OTHER_DIRS})
  file(GLOB_RECURSE _found "${SOURCE_DIR}/${_dir}/*.cpp" "${SOURCE_DIR}/${_dir}/*.h")
  list(APPEND _files ${_found})
endforeach()
list(REMOVE_DUPLICATES _files)

foreach(_file ${_files})
  file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
  if(_rel MATCHES "^tests/layers/faults/")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" _top "${_rel}")
  _part_unit("${_rel}" _part_cpp _part_header)

  if(_top IN_LIST LAYERS AND NOT _top IN_LIST _engine AND NOT _rel MATCHES "^app/session\\.(cpp|h)$")
    file(READ "${_file}" _text)
    string(TOLOWER "${_text}" _text)
    foreach(_lookup ${_lookups})
      string(FIND "${_text}" "${_lookup}" _at)
      if(NOT _at EQUAL -1)
        list(APPEND _faults "  ${_rel}: looks the session up")
        break()
      endif()
    endforeach()
  endif()

  if(NOT _part_cpp AND NOT _part_header)
    file(STRINGS "${_file}" _hits REGEX "${_call_regex}")
    if(_hits)
      set(_called "")
      foreach(_hit ${_hits})
        string(REGEX MATCHALL "${_call_regex}" _calls "${_hit}")
        foreach(_call ${_calls})
          string(REGEX REPLACE "^.*(${_names})[ \t]*\\($" "\\1" _name "${_call}")
          list(APPEND _called "${_name}")
        endforeach()
      endforeach()
      list(REMOVE_DUPLICATES _called)
      list(JOIN _called ", " _called)
      list(APPEND _faults "  ${_rel}: calls the shorthand ${_called}")
    endif()
  endif()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "code that must be handed its session:\n${_text}")
endif()
message(STATUS "only the engine layers and the program session's unit look the session up, and no "
  "file calls a removed shorthand")
