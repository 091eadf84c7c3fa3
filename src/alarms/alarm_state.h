// What the alarm part of the program keeps for the whole run: the alarm sounds,
// today's alarm table with its marks, and the flags the alarm window shares
// with the tray window.
#pragma once

#include <string>

#include "alarms/alarm_marks.h"
#include "model/schedule.h"

namespace td {

struct AlarmState {
    std::string defaultAlarmSound; // wavePath + "/ringOut.wav"
    std::string chosenAlarmSound;  // from alarmsnd.dta; empty when none
    std::string alarmSound;        // chosen, else default

    AlarmTable alarmTable;
    AlarmMarks alarmMarks;

    bool alarmWindowUp = false; // the tray icon ignores the mouse while true
    int repeatCount = 0;        // finished plays of the alarm sound in this run
    bool soundReady = false;    // alarm sounds may start
};

} // namespace td
