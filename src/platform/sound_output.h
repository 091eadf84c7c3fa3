// The audio half of the wave player. It lives in a module beside the program
// that is loaded on the first playback, so a resident program that has not
// rung yet carries none of the multimedia libraries.
#pragma once

#include <QString>

#include <functional>

namespace td {

class SoundOutput {
public:
    struct Events {
        std::function<void()> ended;                  // the playback reached its end
        std::function<void()> failed;                 // the file or the device refused
        std::function<void(qint64 ms)> durationKnown; // the length, once the backend knows it
    };

    virtual ~SoundOutput() = default;
    // Plays the file from its start with a fresh pipeline; the events arrive
    // later on the same thread (failed may come at once, for example when no
    // audio device exists).
    virtual void play(const QString& absolutePath, Events events) = 0;
    // Ends a playback under way and drops its pipeline; no event follows.
    virtual void stop() = 0;
};

// The module's entry point: a new output.
using SoundOutputFactory = SoundOutput* (*)();
inline constexpr const char* kSoundOutputFactorySymbol = "tallydayCreateSoundOutput";
inline constexpr const char* kSoundModuleName = "tallyday-sound";

} // namespace td
