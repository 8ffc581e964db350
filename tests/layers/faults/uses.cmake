# The folders each target of the fault tree declares, as CMakeLists.txt writes them for the program.
set(USES_data runtime dao platform)
set(USES_data_ui)
set(USES_app data)
