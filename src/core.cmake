# The core: standard C++ only, no Qt. Each subsystem is its own small library
# so a change in one builds and tests without the others.
set(TD_SRC ${CMAKE_CURRENT_LIST_DIR})

function(td_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${TD_SRC})
  target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()

td_core_library(td_base
  ${TD_SRC}/model/dates.cpp
  ${TD_SRC}/model/clock_text.cpp
  ${TD_SRC}/model/shared_state.cpp
  ${TD_SRC}/model/app_state.cpp
  ${TD_SRC}/storage/file_io.cpp
  ${TD_SRC}/storage/text_codec.cpp
  ${TD_SRC}/storage/field_reader.cpp)

td_core_library(td_settings
  ${TD_SRC}/settings/settings.cpp
  ${TD_SRC}/settings/profile_file.cpp)
target_link_libraries(td_settings PUBLIC td_base)

td_core_library(td_schedule
  ${TD_SRC}/model/schedule.cpp
  ${TD_SRC}/storage/day_file.cpp)
target_link_libraries(td_schedule PUBLIC td_base)

td_core_library(td_alarmcore
  ${TD_SRC}/alarms/alarm_files.cpp
  ${TD_SRC}/alarms/alarm_monitor.cpp
  ${TD_SRC}/alarms/alarm_planner.cpp
  ${TD_SRC}/alarms/alarm_sound_run.cpp
  ${TD_SRC}/alarms/sound_choice.cpp)
target_link_libraries(td_alarmcore PUBLIC td_schedule td_base)

td_core_library(td_todocore
  ${TD_SRC}/storage/todo_files.cpp
  ${TD_SRC}/todo/carry_over.cpp)
target_link_libraries(td_todocore PUBLIC td_base)

td_core_library(td_eventcore
  ${TD_SRC}/model/events.cpp
  ${TD_SRC}/storage/event_files.cpp)
target_link_libraries(td_eventcore PUBLIC td_base)

td_core_library(td_picturecore
  ${TD_SRC}/pictures/picture_logic.cpp
  ${TD_SRC}/storage/picture_paths_file.cpp)
target_link_libraries(td_picturecore PUBLIC td_base)

td_core_library(td_archivecore
  ${TD_SRC}/archives/archive_logic.cpp)
target_link_libraries(td_archivecore PUBLIC td_base)

add_library(tallyday_core INTERFACE)
target_link_libraries(tallyday_core INTERFACE
  td_settings td_schedule td_alarmcore td_todocore td_eventcore td_picturecore td_archivecore td_base)
