# The two kinds of library every folder of src/ declares, and the map of which
# file belongs to which layer that the layering check reads.
#
#   td_core_library(<name> <sources>...)    standard C++ only, never links Qt
#   td_window_library(<name> <sources>...)  Qt Widgets: windows and their timing
#
# Sources are named relative to the calling folder. Every source, headers
# included, lands in ${CMAKE_BINARY_DIR}/layers.map as "<folder>.<kind> <path>".

set(TD_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)
set_property(GLOBAL PROPERTY TD_LAYER_MAP "")

function(_td_record_layer kind)
  file(RELATIVE_PATH folder ${TD_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(RELATIVE_PATH path ${TD_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    set_property(GLOBAL APPEND PROPERTY TD_LAYER_MAP "${folder}.${kind} ${path}")
  endforeach()
endfunction()

function(td_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TD_SRC_ROOT})
  target_compile_features(${name} PUBLIC cxx_std_20)
  _td_record_layer(core ${ARGN})
endfunction()

function(td_window_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TD_SRC_ROOT})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  _td_record_layer(window ${ARGN})
endfunction()

# Called once, after every folder has declared its libraries.
function(td_write_layer_map)
  get_property(entries GLOBAL PROPERTY TD_LAYER_MAP)
  list(SORT entries)
  list(JOIN entries "\n" text)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.map "${text}\n")
endfunction()
