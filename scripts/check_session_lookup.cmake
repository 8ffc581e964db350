# Fails when code looks the session up instead of being handed it, and when a file calls one of the
# free shorthands that reach the session behind the caller's back.
#
# The lookup of the current session (runtime/session_handle.h) is left to the engine layers
# (runtime, dao, platform, which read their own settings from it) and to each part's own unit
# (<folder>/*_session.cpp and .h), whose free shorthands stand in for code not yet handed its part.
# A lookup is found whatever its case, and so are the names of the lookups that went before
# (the newest session alive): `RequireNewestSessionWith` is as much a lookup as any spelling.
#
# The shorthands are being removed folder by folder: a file may call one only while it is on
# _shorthand_users below, the files that called them when the check began. Take a file off the list
# once it is handed what it uses; never add one.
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

set(_shorthand_users
  accounts/settlement_dialog_model.cpp
  app/dispatch.cpp
  app/dispatch.h
  app/dispatch_routines.h
  app/exit.cpp
  app/startup.cpp
  app/ui/function_panel.cpp
  app/ui/login_dialog.cpp
  app/ui/main_window.cpp
  app/ui/main_window.h
  app/ui/main_window_load.cpp
  app/ui/query_menus.cpp
  app/ui/task_bar_pane.cpp
  app/ui/task_bar_pane.h
  bench/bench_account_reports.cpp
  bench/bench_add_submit.cpp
  bench/bench_field_checks.cpp
  bench/bench_goods_stock.cpp
  bench/bench_line_grid.cpp
  bench/bench_master_lists.cpp
  bench/bench_numbering.cpp
  bench/bench_posting.cpp
  bench/bench_query.cpp
  bench/bench_repair.cpp
  bench/bench_retail_queries.cpp
  bench/bench_sales_checks.cpp
  bench/bench_scale.cpp
  bench/bench_settlement_from_bar.cpp
  bench/bench_source_voucher.cpp
  bench/bench_staff_attendance.cpp
  bench/bench_stock_documents.cpp
  bench/bench_support.h
  bench/bench_trade_data.h
  bench/bench_trees.cpp
  data/app_state.cpp
  data/app_state.h
  data/databases.cpp
  data/databases.h
  data/operation_log.cpp
  data/operation_log.h
  data/options.cpp
  data/options.h
  data/program_settings.cpp
  data/session_events.h
  data/upgrade.cpp
  data/user_rights.cpp
  data/user_rights.h
  documents/add_submit.cpp
  documents/bar_options.cpp
  documents/closing.cpp
  documents/closing.h
  documents/doc_defaults.cpp
  documents/doc_values.cpp
  documents/edit_line.cpp
  documents/edited_line.cpp
  documents/edited_line.h
  documents/field_check_dispatch.cpp
  documents/field_check_dispatch.h
  documents/field_check_protocol.cpp
  documents/field_check_protocol.h
  documents/field_checks.cpp
  documents/field_checks.h
  documents/goods_stock.cpp
  documents/goods_stock.h
  documents/ledger_entry_rules.cpp
  documents/line_grid.cpp
  documents/line_import.cpp
  documents/list_sources.cpp
  documents/number_pad.cpp
  documents/number_pad.h
  documents/posting_kit.cpp
  documents/quotation_checks.cpp
  documents/reader.cpp
  documents/reader.h
  documents/settlement_from_bar.cpp
  documents/source_voucher_checks.cpp
  documents/stock_transfer.cpp
  documents/task_bar_drop.cpp
  documents/transfer_trader_checks.cpp
  documents/ui/line_grid_pane.cpp
  documents/ui/line_grid_pane.h
  documents/ui/property_bar_pane.cpp
  documents/ui/property_bar_pane.h
  printing/preview_pages.h
  printing/print_document.cpp
  printing/print_layout.cpp
  printing/print_preparation.cpp
  printing/print_preparation.h
  printing/receipt.cpp
  printing/spool.cpp
  printing/spool_fonts.h
  printing/spool_readers.cpp
  printing/spool_state.h
  printing/ui/print_dialog.cpp
  queries/banner.cpp
  queries/query_run.cpp
  queries/ui/display_pane.cpp
  staff/ui/staff_manager_window.cpp
  tests/accounts/test_settlement_build.cpp
  tests/accounts/test_settlement_dialog_model.cpp
  tests/accounts/test_settlement_list.cpp
  tests/app/main_window_fixture.h
  tests/app/panel_fixture.h
  tests/app/test_account_policy.cpp
  tests/app/test_dispatch.cpp
  tests/app/test_exit.cpp
  tests/app/test_login.cpp
  tests/app/test_main_window.cpp
  tests/app/test_operation_log.cpp
  tests/app/test_startup.cpp
  tests/app/test_task_bar_drop_pane.cpp
  tests/app/test_task_bar_pane.cpp
  tests/data/test_databases.cpp
  tests/data/test_options.cpp
  tests/data/test_seeding.cpp
  tests/data/test_server_parameters.cpp
  tests/documents/add_submit_fixture.h
  tests/documents/closing_fixture.h
  tests/documents/field_check_fixture.h
  tests/documents/property_bar_fixture.h
  tests/documents/test_account_book_checks.cpp
  tests/documents/test_add_submit.cpp
  tests/documents/test_add_submit_places.cpp
  tests/documents/test_add_submit_returns.cpp
  tests/documents/test_caption_table_checks.cpp
  tests/documents/test_closing.cpp
  tests/documents/test_closing_cut_short.cpp
  tests/documents/test_doc_defaults.cpp
  tests/documents/test_doc_keys.cpp
  tests/documents/test_doc_values.cpp
  tests/documents/test_edit_line.cpp
  tests/documents/test_field_check_protocol.cpp
  tests/documents/test_field_check_steps.cpp
  tests/documents/test_field_check_wiring.cpp
  tests/documents/test_filing_postings.cpp
  tests/documents/test_goods_entry_checks.cpp
  tests/documents/test_goods_lookup.cpp
  tests/documents/test_goods_stock.cpp
  tests/documents/test_line_grid_pane.cpp
  tests/documents/test_line_import.cpp
  tests/documents/test_order_register_checks.cpp
  tests/documents/test_property_bar_pane.cpp
  tests/documents/test_property_bar_pane_view.cpp
  tests/documents/test_property_commit.cpp
  tests/documents/test_property_editors.cpp
  tests/documents/test_property_model.cpp
  tests/documents/test_quotation_checks.cpp
  tests/documents/test_reader.cpp
  tests/documents/test_reader_pane.cpp
  tests/documents/test_return_postings.cpp
  tests/documents/test_sales_checks.cpp
  tests/documents/test_service_record_checks.cpp
  tests/documents/test_source_voucher_checks.cpp
  tests/documents/test_stock_document_checks.cpp
  tests/documents/test_stock_postings.cpp
  tests/documents/test_stock_transfer.cpp
  tests/documents/test_task_bar_drop.cpp
  tests/documents/test_transfer_trader_checks.cpp
  tests/e2e/program_driver.cpp
  tests/masters/test_master_starters.cpp
  tests/masters/test_record_lists.cpp
  tests/platform/test_scripted_services.cpp
  tests/printing/test_print_dialog.cpp
  tests/printing/test_print_preview_window.cpp
  tests/printing/test_print_scenario.cpp
  tests/printing/test_print_switch.cpp
  tests/printing/test_spool_fonts.cpp
  tests/printing/test_spool_readers.cpp
  tests/printing/test_spool_writers.cpp
  tests/queries/test_banner.cpp
  tests/queries/test_command_file.cpp
  tests/queries/test_display_pane.cpp
  tests/queries/test_message_board.cpp
  tests/queries/test_query_frame.cpp
  tests/queries/test_query_view.cpp
  tests/staff/test_address_card.cpp
  tests/staff/test_staff_logic.cpp
  tests/support/database_fixture.cpp
  tests/support/fake_line_grid_view.h
  tests/support/program_fixture.cpp
  tests/support/property_rows.h
  tests/support/shell_fixture.h
  tests/support/task_fixture.h
  tests/tools/test_compaction.cpp
  tests/workspace/panes_fixture.h
  tests/workspace/starters_fixture.h
  tests/workspace/task_list_fixture.h
  tests/workspace/test_display.cpp
  tests/workspace/test_property_table.cpp
  tests/workspace/test_restart.cpp
  tests/workspace/test_starters_documents.cpp
  tests/workspace/test_starters_sales.cpp
  tests/workspace/test_tab_state.cpp
  tests/workspace/test_task_cut_short.cpp
  tests/workspace/test_task_list.cpp
  tests/workspace/test_task_model.cpp
  tests/workspace/test_task_state.cpp
  tools/compaction.cpp
  tools/ui/options_dialog.cpp
  workspace/display_pane_view.h
  workspace/line_grid_state.h
  workspace/main_window_view.h
  workspace/property_bar.cpp
  workspace/property_bar.h
  workspace/property_bar_pane_view.h
  workspace/shell_routines.h
  workspace/starters.h
  workspace/task_bar_list.h
  workspace/task_list.h
  workspace/task_model.h
)

# A part's own unit: its .cpp defines the shorthands over the lookup, its header declares the
# part's members, which bear the shorthands' names.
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

  if(_top IN_LIST LAYERS AND NOT _top IN_LIST _engine AND NOT _part_cpp AND NOT _part_header)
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

  if(NOT _part_cpp AND NOT _part_header AND NOT _rel IN_LIST _shorthand_users)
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
message(STATUS "only the engine layers and the session parts' own units look the session up, and only "
  "the listed files call its shorthands")
