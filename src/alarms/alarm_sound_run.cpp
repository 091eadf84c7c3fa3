// The counting of one alarm sound run.
#include "alarms/alarm_sound_run.h"

namespace td {

SoundStart startAlarmSound(bool soundReady, int alarmLoops, bool soundFileExists) {
    if (!soundReady || alarmLoops <= 0)
        return {};
    if (soundFileExists)
        return {SoundStart::Kind::play, 0};
    // No file to play: the system beep stands in, as often as the sound would play.
    return {SoundStart::Kind::beep, alarmLoops};
}

bool soundFinished(int& repeatCount, int alarmLoops) {
    ++repeatCount;
    if (repeatCount < alarmLoops)
        return true;
    repeatCount = 0;
    return false;
}

} // namespace td
