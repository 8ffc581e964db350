# Fails when the program or one of the libraries it is built from holds the tests' seam of the
# engine: code of a `testing` namespace of ours (dao::testing, built into dao_testing for the tests
# and benchmarks only). The file layer that fails on demand, the damage done to files and the
# statement switch serve tests alone; the shipped program carries none of them.
# FILES: the program and its libraries; NM: the symbol lister.
# Run as: cmake "-DFILES=<program>;<library>;..." -DNM=<nm> -P check_test_seam.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT FILES OR NOT NM)
  message(FATAL_ERROR "FILES does not name the program and its libraries, or NM the symbol lister")
endif()

set(_faults "")
foreach(_file ${FILES})
  if(NOT EXISTS "${_file}")
    message(FATAL_ERROR "no ${_file}: build the program first")
  endif()
  execute_process(COMMAND "${NM}" -C --defined-only "${_file}" OUTPUT_VARIABLE _symbols
    ERROR_VARIABLE _error RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${_file}: ${_error}")
  endif()
  string(REGEX MATCHALL "[^\n]*(dao|biz|runtime)::testing::[^\n]*" _found "${_symbols}")
  get_filename_component(_name "${_file}" NAME)
  foreach(_symbol ${_found})
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" _symbol "${_symbol}")
    string(APPEND _faults "  ${_name}: ${_symbol}\n")
  endforeach()
endforeach()

if(_faults)
  message(FATAL_ERROR "The program holds the tests' seam (it belongs in dao_testing):\n${_faults}")
endif()
message(STATUS "No test seam in the program or its libraries")
