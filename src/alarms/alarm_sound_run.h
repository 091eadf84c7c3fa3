// One run of the alarm sound: played alarmLoops times in all, or beeped as
// often when the sound file is missing.
#pragma once

namespace td {

struct SoundStart {
    enum class Kind { nothing, play, beep } kind = Kind::nothing;
    int beeps = 0; // for Kind::beep: one a second
};

// What a new run does, from the shared flag soundReady, the setting
// alarmLoops and whether the sound file exists.
SoundStart startAlarmSound(bool soundReady, int alarmLoops, bool soundFileExists);

// One playback ended (only reported while the player's finished
// notification is on). Counts it in repeatCount; true when the sound is to be
// played again, false when the run is over (repeatCount back to 0).
bool soundFinished(int& repeatCount, int alarmLoops);

} // namespace td
