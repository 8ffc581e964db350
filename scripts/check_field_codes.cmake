# Fails on a field code written as a literal in the program: a string literal whose whole text is a
# code ("T73", also as QStringLiteral("T73"), u"T73"_s, "T73"_L1). Code names a field through the
# constants of schema/field_codes.h (field::amountWithTax), so that a reader sees what is read and a
# mistyped name does not compile. Every other literal is text the check leaves alone: SQL statements
# and their pieces ("Select T5 From", "T5 = ?"), lists of codes ("T5,T22,T9"), captions; so are
# comments, the constants' header itself, the field catalogue (schema/catalogue*.cpp, the tables'
# definitions spelt as the schema names their columns) and the tests, which lie outside LAYERS.
# LAYERS: the folders to look in (BIZ_LAYERS of CMakeLists.txt).
# Run as: cmake -DSOURCE_DIR=<source> "-DLAYERS=runtime;dao;..." -P check_field_codes.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS)
  message(FATAL_ERROR "LAYERS does not name the folders to look in")
endif()

# One token at a time from the left: a block comment, a line comment, a character literal or a
# string literal, so that quotes inside comments and "//" inside strings are read as what they are.
set(_token "/\\*([^*]|\\*+[^*/])*\\*+/|//[^\n]*|'([^'\\\\\n]|\\\\.)*'|\"([^\"\\\\\n]|\\\\.)*\"")
set(_code_literal "^\"T[0-9]+\"$")

set(_faults "")
foreach(_layer ${LAYERS})
  file(GLOB_RECURSE _files "${SOURCE_DIR}/${_layer}/*.cpp" "${SOURCE_DIR}/${_layer}/*.h")
  list(SORT _files)
  foreach(_file ${_files})
    file(RELATIVE_PATH _rel "${SOURCE_DIR}" "${_file}")
    if(_rel STREQUAL "schema/field_codes.h" OR _rel MATCHES "^schema/catalogue[^/]*\\.cpp$")
      continue()
    endif()
    file(READ "${_file}" _text)
    if(NOT _text MATCHES "\"T[0-9]+\"")
      continue()
    endif()
    # The semicolons of the code must not split the list of tokens.
    string(REPLACE ";" "<semi>" _text "${_text}")
    string(REGEX MATCHALL "${_token}" _tokens "${_text}")
    set(_found "")
    foreach(_t IN LISTS _tokens)
      if(_t MATCHES "${_code_literal}")
        list(APPEND _found "${_t}")
      endif()
    endforeach()
    if(NOT _found)
      continue()
    endif()
    # Each literal is shown at the first line that holds it outside a comment.
    list(REMOVE_DUPLICATES _found)
    string(REPLACE "\n" ";" _lines "${_text}")
    foreach(_literal ${_found})
      set(_number 0)
      set(_at "?")
      foreach(_line IN LISTS _lines)
        math(EXPR _number "${_number} + 1")
        string(REGEX REPLACE "//.*$" "" _code "${_line}")
        string(FIND "${_code}" "${_literal}" _pos)
        if(_pos GREATER -1)
          set(_at ${_number})
          break()
        endif()
      endforeach()
      list(APPEND _faults "  ${_rel}:${_at}: ${_literal}")
    endforeach()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n" _text)
  message(FATAL_ERROR "field codes written as literals; name them with the constants of "
    "schema/field_codes.h (field::...):\n${_text}")
endif()
message(STATUS "every field code the program names is one of the named constants")
