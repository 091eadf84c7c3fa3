// The single instances of shared data that live for the whole run: folders,
// settings block, sounds, today's alarm table and marks, and the flags that
// windows share. Windows read and change them directly, on the one thread.
#pragma once

#include <string>

#include "alarms/alarm_marks.h"
#include "model/schedule.h"
#include "model/shared_state.h"
#include "settings/settings.h"

namespace td {

struct AppState {
    Folders folders;
    SettingsBlock settings;

    std::string defaultAlarmSound; // wavePath + "/ringOut.wav"
    std::string chosenAlarmSound;  // from alarmsnd.dta; empty when none
    std::string alarmSound;        // chosen, else default

    AlarmTable alarmTable;
    AlarmMarks alarmMarks;

    bool alarmWindowUp = false; // the tray icon ignores the mouse while true
    int repeatCount = 0;        // finished plays of the alarm sound in this run
    bool soundReady = false;    // alarm sounds may start
    bool toDoReady = false;
    bool splashReady = false;

    std::string settingsFile() const { return folders.appPath + "/NOTE.INI"; }
};

AppState& appState();

} // namespace td
