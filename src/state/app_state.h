// The data of the run that the windows share: folders, settings, and the state
// of each subsystem. main() owns the one instance and hands it to the windows,
// which read and change it directly, on the one thread.
#pragma once

#include <string>

#include "alarms/alarm_state.h"
#include "events/events.h"
#include "model/schedule.h"
#include "pictures/picture_state.h"
#include "settings/settings.h"
#include "smallcal/small_calendar.h"
#include "state/folders.h"
#include "todo/todo_state.h"

namespace td {

struct AppState {
    Folders folders;
    SettingsBlock settings;

    AlarmState alarms;
    ToDoState toDo;
    EventTables events;
    PictureState pictures;            // the own pictures' table and the calendar's last picture
    SmallCalendarState smallCalendar; // the month the small calendar is asked to show
    // The day the overview window shows; whoever opens the overview loads it.
    OverviewTable overviewTable;
    // The calendar's days whose save failed, kept until a save writes them.
    UnsavedDays unsavedDays;

    // The help window's topic when it is next loaded (help/help_texts.h);
    // whoever shows the help window sets it first.
    int helpTopic = 0;

    bool splashReady = false; // the splash has been up long enough for the start-up to go on

    std::string settingsFile() const { return folders.appPath + "/NOTE.INI"; }
};

} // namespace td
