// tallyday-sound FILE: plays one sound file through the desktop's sound
// server (PulseAudio, or PipeWire through its PulseAudio service) and ends
// when it has played. The file is read by libsndfile, which knows every kind
// of wave file (PCM of any width, float, ADPCM, a-law, u-law) and more. The
// resident program starts it for every playback, so that it never carries a
// sound server's connection or its threads between two alarms. Exit status:
// 0 played to the end, 2 the file or the server refused it, 3 no sound
// server (or it went away, or stopped taking the sound), 4 the program that
// started it is gone, 64 no file named.
//
// It never outlives its program: the kernel ends it when its parent ends, and
// a parent that was gone before that was asked (TALLYDAY_SOUND_PARENT names
// the PID the program expects as parent) ends it at once. A sound server that
// goes away or stops taking the sound ends it too.
#include <pulse/pulseaudio.h>
#include <sndfile.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int kPlayed = 0;
constexpr int kRefused = 2;
constexpr int kNoServer = 3;
constexpr int kParentGone = 4;
constexpr int kUsage = 64;

// Once the sound is under way, a server that has asked for nothing and
// finished nothing for this many checks has stopped taking it.
constexpr int kStalledChecks = 15;
// A server that never takes the sound is given longer: a loaded machine starts slowly.
constexpr int kNeverStartedChecks = 60;
constexpr pa_usec_t kCheckUsec = PA_USEC_PER_SEC;
// What the server holds of the sound ahead of the device.
constexpr pa_usec_t kBufferUsec = 100 * PA_USEC_PER_MSEC;
// Each play ends with a short rest, so that the plays of a repeating alarm
// are heard one by one: the next play starts within milliseconds of this
// one's end, and the server would join the two end to end.
constexpr int kRestMs = 150;

bool parentGone() {
    const char* expected = std::getenv("TALLYDAY_SOUND_PARENT");
    if (expected && *expected) {
        char* end = nullptr;
        const long pid = std::strtol(expected, &end, 10);
        return *end != '\0' || pid != long(getppid());
    }
    return getppid() == 1;
}

// One playback: the file, the server's connection and its stream, and the
// loop that runs them.
struct Playback {
    pa_mainloop_api* api = nullptr;
    SNDFILE* file = nullptr;
    SF_INFO info{};
    size_t frameBytes = 0;
    pa_sample_spec sampleFormat{};
    pa_channel_map map{};
    pa_stream* stream = nullptr;
    bool allRead = false;
    // Frames of silence still to follow the sound.
    sf_count_t restFrames = 0;
    bool draining = false;
    bool started = false;
    // Requests and answers of the server, counted; the check compares them.
    unsigned progress = 0;
    unsigned checkedProgress = 0;
    int quietChecks = 0;

    void end(int status) { api->quit(api, status); }
};

void drained(pa_stream*, int success, void* data) {
    auto* p = static_cast<Playback*>(data);
    p->end(success ? kPlayed : kNoServer);
}

// The server asks for nbytes more: the next frames of the file, converted
// to the stream's float samples by libsndfile (a frame holds one sample of
// every channel), then the rest after the sound. Once both have gone, the
// server is asked to tell when it has played them.
void writeMore(pa_stream* stream, size_t nbytes, void* data) {
    auto* p = static_cast<Playback*>(data);
    ++p->progress;
    while ((!p->allRead || p->restFrames > 0) && nbytes >= p->frameBytes) {
        void* buffer = nullptr;
        size_t size = nbytes;
        if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer) {
            p->end(kNoServer);
            return;
        }
        const sf_count_t room = sf_count_t(size / p->frameBytes);
        if (room == 0) {
            pa_stream_cancel_write(stream);
            break;
        }
        sf_count_t frames = 0;
        if (!p->allRead) {
            frames = sf_readf_float(p->file, static_cast<float*>(buffer), room);
            if (frames < room) // the end of the file, or of what could be read of it
                p->allRead = true;
        } else {
            frames = room < p->restFrames ? room : p->restFrames;
            std::memset(buffer, 0, size_t(frames) * p->frameBytes);
            p->restFrames -= frames;
        }
        if (frames <= 0) {
            pa_stream_cancel_write(stream);
            continue;
        }
        const size_t bytes = size_t(frames) * p->frameBytes;
        if (pa_stream_write(stream, buffer, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            p->end(kNoServer);
            return;
        }
        nbytes -= bytes < nbytes ? bytes : nbytes;
    }
    if (p->allRead && p->restFrames <= 0 && !p->draining) {
        p->draining = true;
        pa_operation* op = pa_stream_drain(stream, drained, p);
        if (!op) {
            p->end(kNoServer);
            return;
        }
        pa_operation_unref(op);
    }
}

void streamState(pa_stream* stream, void* data) {
    auto* p = static_cast<Playback*>(data);
    ++p->progress;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        p->started = true;
        break;
    case PA_STREAM_FAILED: {
        const int error = pa_context_errno(pa_stream_get_context(stream));
        p->end(error == PA_ERR_NOTSUPPORTED || error == PA_ERR_INVALID ? kRefused : kNoServer);
        break;
    }
    case PA_STREAM_TERMINATED: // taken away by the server before its end
        p->end(kNoServer);
        break;
    default:
        break;
    }
}

void contextState(pa_context* context, void* data) {
    auto* p = static_cast<Playback*>(data);
    ++p->progress;
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Alarm sound");
        p->stream =
            pa_stream_new_with_proplist(context, "Alarm sound", &p->sampleFormat, &p->map, props);
        pa_proplist_free(props);
        if (!p->stream) {
            p->end(kRefused);
            return;
        }
        pa_stream_set_state_callback(p->stream, streamState, p);
        pa_stream_set_write_callback(p->stream, writeMore, p);
        // A short buffer: the server's own default of two seconds would hold
        // the device at that latency, and the end of the sound would be told
        // that much after it was heard, delaying the next play of a loop.
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(kBufferUsec, &p->sampleFormat));
        buffer.prebuf = uint32_t(-1);
        buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(-1);
        if (pa_stream_connect_playback(p->stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY,
                                       nullptr, nullptr) < 0)
            p->end(kNoServer);
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        p->end(kNoServer);
        break;
    default:
        break;
    }
}

void restartCheck(pa_mainloop_api* api, pa_time_event* event) {
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), kCheckUsec);
    api->time_restart(event, &when);
}

// Once a second: the program is still there, and the server still takes the sound.
void check(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
    auto* p = static_cast<Playback*>(data);
    if (parentGone()) {
        p->end(kParentGone);
        return;
    }
    p->quietChecks = p->progress == p->checkedProgress ? p->quietChecks + 1 : 0;
    p->checkedProgress = p->progress;
    if (p->quietChecks >= (p->started ? kStalledChecks : kNeverStartedChecks)) {
        p->end(kNoServer);
        return;
    }
    restartCheck(api, event);
}

} // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (parentGone())
        return kParentGone;
    if (argc != 2)
        return kUsage;
    std::signal(SIGPIPE, SIG_IGN);

    Playback p;
    p.file = sf_open(argv[1], SFM_READ, &p.info);
    if (!p.file || p.info.channels <= 0 || p.info.channels > int(PA_CHANNELS_MAX))
        return kRefused;
    // Samples as floats: every width of the file keeps its resolution, and
    // the server converts them to the device's own format.
    p.sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    p.sampleFormat.rate = uint32_t(p.info.samplerate);
    p.sampleFormat.channels = uint8_t(p.info.channels);
    if (!pa_sample_spec_valid(&p.sampleFormat))
        return kRefused;
    p.frameBytes = pa_frame_size(&p.sampleFormat);
    p.restFrames = sf_count_t(p.info.samplerate) * kRestMs / 1000;
    pa_channel_map_init_extend(&p.map, p.sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);

    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return kNoServer;
    p.api = pa_mainloop_get_api(loop);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Tallyday");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "org.tallyday.Tallyday");
    pa_context* context = pa_context_new_with_proplist(p.api, "Tallyday", props);
    pa_proplist_free(props);
    if (!context)
        return kNoServer;
    pa_context_set_state_callback(context, contextState, &p);
    // A helper that plays one sound never starts a sound server of its own,
    // which would outlive it.
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return kNoServer;
    timeval first{};
    pa_timeval_add(pa_gettimeofday(&first), kCheckUsec);
    p.api->time_new(p.api, &first, check, &p);

    int status = kNoServer;
    if (pa_mainloop_run(loop, &status) < 0)
        status = kNoServer;
    if (p.stream)
        pa_stream_disconnect(p.stream);
    pa_context_disconnect(context);
    return status;
}
