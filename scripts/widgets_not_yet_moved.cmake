# Logic files that still need Qt Widgets: windows that have not moved to their folder's ui/ yet,
# and logic that still reaches a window or a widget directly. Each is a step to take; the list
# shrinks to empty. The CMake build links the widgets to a folder's logic while one of its files is
# here, and scripts/check_layers.cmake fails on any other logic file that includes a widget header,
# a ui/ header or a header of this list.
set(WIDGETS_NOT_YET_MOVED
)
