// tallyday-sound FILE: plays one wave file through the desktop's sound
// server (PulseAudio, or PipeWire through its PulseAudio service) and ends
// when it has played. The resident program starts it for every playback, so
// that it never carries a sound server's connection between two alarms.
// Exit status: 0 played to the end, 2 the file or the server refused it,
// 3 no sound server (or it went away, or stopped taking the sound), 4 the
// program that started it is gone, 64 no file named.
//
// It is small on purpose: libsndfile reads the file (every wave file it
// decodes, compressed ones included), and the helper speaks the server's
// native protocol over its local socket itself, so that it maps libsndfile,
// its codecs and the C library and nothing else (the PulseAudio client
// library alone, with the libraries it loads, is five megabytes resident).
// The server is sent 16-bit samples, or 32-bit float where the file holds
// more than 16 bits or floats.
//
// It never outlives its program: the kernel ends it when its parent ends, and
// a parent that was gone before that was asked (TALLYDAY_SOUND_PARENT names
// the PID the program expects as parent) ends it at once. A sound server that
// goes away or stops taking the sound ends it too. It never starts a sound
// server: without one listening, it ends with status 3.
#include <pulse/channelmap.h>
#include <pulse/def.h>
#include <pulse/proplist.h>
#include <pulse/sample.h>
#include <pulse/volume.h>
#include <sndfile.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kPlayed = 0;
constexpr int kRefused = 2;
constexpr int kNoServer = 3;
constexpr int kParentGone = 4;
constexpr int kUsage = 64;
constexpr int kPlaying = -1;

// Once the sound is under way, a server that has asked for nothing and
// finished nothing for this many checks has stopped taking it.
constexpr int kStalledChecks = 15;
// A server that never takes the sound is given longer: a loaded machine starts slowly.
constexpr int kNeverStartedChecks = 60;
constexpr int kCheckMs = 1000;
// What the server holds of the sound ahead of the device, in milliseconds:
// enough that a helper kept from the processor for a while on a busy machine
// leaves no gap in the sound, short enough that the end of a play is told
// soon after it was heard.
constexpr uint32_t kBufferMs = 300;
// Each play ends with a short rest, so that the plays of a repeating alarm
// are heard one by one: the next play starts within milliseconds of this
// one's end, and the server would join the two end to end.
constexpr uint32_t kRestMs = 150;

bool parentGone() {
    const char* expected = std::getenv("TALLYDAY_SOUND_PARENT");
    if (expected && *expected) {
        char* end = nullptr;
        const long pid = std::strtol(expected, &end, 10);
        return *end != '\0' || pid != long(getppid());
    }
    return getppid() == 1;
}

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Reads up to size bytes; fewer only at the end of the file or on an error.
size_t readUpTo(int fd, void* to, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, static_cast<uint8_t*>(to) + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

// The channels in the order of the extensible header's channel mask, as the
// file holds them; beyond those, auxiliary channels.
pa_channel_position_t channelAt(unsigned channels, unsigned i) {
    static constexpr pa_channel_position_t kWaveOrder[] = {
        PA_CHANNEL_POSITION_FRONT_LEFT,
        PA_CHANNEL_POSITION_FRONT_RIGHT,
        PA_CHANNEL_POSITION_FRONT_CENTER,
        PA_CHANNEL_POSITION_LFE,
        PA_CHANNEL_POSITION_REAR_LEFT,
        PA_CHANNEL_POSITION_REAR_RIGHT,
        PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER,
        PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER,
        PA_CHANNEL_POSITION_REAR_CENTER,
        PA_CHANNEL_POSITION_SIDE_LEFT,
        PA_CHANNEL_POSITION_SIDE_RIGHT,
        PA_CHANNEL_POSITION_TOP_CENTER,
        PA_CHANNEL_POSITION_TOP_FRONT_LEFT,
        PA_CHANNEL_POSITION_TOP_FRONT_CENTER,
        PA_CHANNEL_POSITION_TOP_FRONT_RIGHT,
        PA_CHANNEL_POSITION_TOP_REAR_LEFT,
        PA_CHANNEL_POSITION_TOP_REAR_CENTER,
        PA_CHANNEL_POSITION_TOP_REAR_RIGHT,
    };
    constexpr unsigned kNamed = sizeof kWaveOrder / sizeof kWaveOrder[0];
    if (channels == 1)
        return PA_CHANNEL_POSITION_MONO;
    if (i < kNamed)
        return kWaveOrder[i];
    return pa_channel_position_t(PA_CHANNEL_POSITION_AUX0 + int(i - kNamed));
}

// The place of each of libsndfile's channel names; none for those the
// server has no name for.
pa_channel_position_t positionOf(int name) {
    static constexpr pa_channel_position_t kPositions[] = {
        PA_CHANNEL_POSITION_INVALID,
        PA_CHANNEL_POSITION_MONO,
        PA_CHANNEL_POSITION_FRONT_LEFT,
        PA_CHANNEL_POSITION_FRONT_RIGHT,
        PA_CHANNEL_POSITION_FRONT_CENTER,
        PA_CHANNEL_POSITION_FRONT_LEFT,
        PA_CHANNEL_POSITION_FRONT_RIGHT,
        PA_CHANNEL_POSITION_FRONT_CENTER,
        PA_CHANNEL_POSITION_REAR_CENTER,
        PA_CHANNEL_POSITION_REAR_LEFT,
        PA_CHANNEL_POSITION_REAR_RIGHT,
        PA_CHANNEL_POSITION_LFE,
        PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER,
        PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER,
        PA_CHANNEL_POSITION_SIDE_LEFT,
        PA_CHANNEL_POSITION_SIDE_RIGHT,
        PA_CHANNEL_POSITION_TOP_CENTER,
        PA_CHANNEL_POSITION_TOP_FRONT_LEFT,
        PA_CHANNEL_POSITION_TOP_FRONT_RIGHT,
        PA_CHANNEL_POSITION_TOP_FRONT_CENTER,
        PA_CHANNEL_POSITION_TOP_REAR_LEFT,
        PA_CHANNEL_POSITION_TOP_REAR_RIGHT,
        PA_CHANNEL_POSITION_TOP_REAR_CENTER,
    };
    static_assert(sizeof kPositions / sizeof kPositions[0] == SF_CHANNEL_MAP_TOP_REAR_CENTER + 1);
    return name >= 0 && name <= SF_CHANNEL_MAP_TOP_REAR_CENTER ? kPositions[name]
                                                               : PA_CHANNEL_POSITION_INVALID;
}

// ---- The sound file --------------------------------------------------------

// The sound as libsndfile reads it, in one of two formats the server is sent:
// 16-bit samples for files of 16 bits or fewer (and the compressed ones,
// which decode to 16), 32-bit float for 24- and 32-bit PCM and for float
// files, which 16 bits would coarsen. Both are silent at zero, as a server
// fills a stream's gaps.
struct Sound {
    SNDFILE* file = nullptr;
    pa_sample_format_t format = PA_SAMPLE_INVALID;
    uint8_t channels = 0;
    uint32_t rate = 0;
    // One sample of every channel, as the server is sent it.
    uint32_t frameBytes = 0;
    // Where each channel is heard.
    pa_channel_position_t position[PA_CHANNELS_MAX] = {};
    bool ended = false;
};

// Opens a sound file, or false for one libsndfile cannot read or the server
// cannot take.
bool openSound(const char* path, Sound& s) {
    SF_INFO info{};
    s.file = sf_open(path, SFM_READ, &info);
    if (!s.file)
        return false;
    if (info.channels <= 0 || info.channels > int(PA_CHANNELS_MAX) || info.samplerate <= 0 ||
        uint32_t(info.samplerate) > PA_RATE_MAX)
        return false;
    switch (info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        s.format = PA_SAMPLE_FLOAT32NE;
        break;
    default:
        s.format = PA_SAMPLE_S16NE;
    }
    s.channels = uint8_t(info.channels);
    s.rate = uint32_t(info.samplerate);
    s.frameBytes = (s.format == PA_SAMPLE_FLOAT32NE ? 4u : 2u) * s.channels;
    // The places the file names (a wave file's channel mask), else those of
    // the wave order. One channel is heard on every side, wherever the file
    // places it (a mask of the front centre alone would halve it on both).
    int names[PA_CHANNELS_MAX] = {};
    const bool named = s.channels > 1 && sf_command(s.file, SFC_GET_CHANNEL_MAP_INFO, names,
                                                    int(sizeof(int)) * s.channels) == SF_TRUE;
    for (unsigned i = 0; i < s.channels; ++i) {
        const pa_channel_position_t place =
            named ? positionOf(names[i]) : PA_CHANNEL_POSITION_INVALID;
        s.position[i] = place != PA_CHANNEL_POSITION_INVALID ? place : channelAt(s.channels, i);
    }
    return true;
}

// Reads the next frames of the sound into to; fewer at its end, or where
// the rest cannot be read.
uint32_t readFrames(Sound& s, uint8_t* to, uint32_t frames) {
    const sf_count_t got = s.format == PA_SAMPLE_FLOAT32NE
                               ? sf_readf_float(s.file, reinterpret_cast<float*>(to), frames)
                               : sf_readf_short(s.file, reinterpret_cast<short*>(to), frames);
    if (got < sf_count_t(frames))
        s.ended = true;
    return got > 0 ? uint32_t(got) : 0;
}

// ---- The server's native protocol -------------------------------------------
//
// Every frame on the socket starts with five big-endian words: the length
// of what follows, the channel (all ones for a command, else the stream's),
// a 64-bit offset and flags. A command is a list of tagged values: its
// number, a tag the answer repeats, then its arguments.

constexpr uint32_t kProtocolVersion = 13;
constexpr uint32_t kCommandChannel = UINT32_MAX;
constexpr size_t kFrameHead = 20;
constexpr size_t kCookieBytes = 256;

enum Command : uint32_t {
    kError = 0,
    kReply = 2,
    kCreatePlaybackStream = 3,
    kAuth = 8,
    kSetClientName = 9,
    kDrainPlaybackStream = 12,
    kRequest = 61,
    kPlaybackStreamKilled = 64,
};

// A command being built, its frame's head left room for in front.
struct Out {
    uint8_t data[512];
    size_t size = kFrameHead;

    void byte(uint8_t b) {
        if (size < sizeof data)
            data[size++] = b;
    }
    void word(uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            byte(uint8_t(v >> shift));
    }
    void bytes(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            byte(static_cast<const uint8_t*>(p)[i]);
    }
    void u32(uint32_t v) { byte('L'), word(v); }
    void boolean(bool b) { byte(b ? '1' : '0'); }
    void string(const char* s) {
        if (!s)
            return byte('N');
        byte('t');
        bytes(s, std::strlen(s) + 1);
    }
    void arbitrary(const void* p, uint32_t n) { byte('x'), word(n), bytes(p, n); }
    // Properties: each a name, then its value's length and bytes (a text with its end).
    void property(const char* name, const char* value) {
        const uint32_t n = uint32_t(std::strlen(value) + 1);
        string(name), u32(n), arbitrary(value, n);
    }
    void endProperties() { string(nullptr); }
    bool whole() const { return size < sizeof data; }
};

// The values of a command received, read in order.
struct In {
    const uint8_t* at;
    const uint8_t* end;

    bool u32(uint32_t& v) {
        if (end - at < 5 || *at != 'L')
            return false;
        v = be32(at + 1);
        at += 5;
        return true;
    }
};

void putHead(uint8_t* frame, uint32_t length, uint32_t channel) {
    const uint32_t words[5] = {length, channel, 0, 0, 0 /* seek relative */};
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            frame[4 * i + b] = uint8_t(words[i] >> (24 - 8 * b));
}

// Sends a whole frame; the first may carry the process's credentials, by
// which the server knows the user's own programs.
bool sendAll(int fd, const uint8_t* data, size_t size, bool withCredentials) {
    while (size > 0) {
        iovec iov{const_cast<uint8_t*>(data), size};
        msghdr msg{};
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        if (withCredentials) {
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_CREDENTIALS;
            c->cmsg_len = CMSG_LEN(sizeof(ucred));
            const ucred me{getpid(), getuid(), getgid()};
            std::memcpy(CMSG_DATA(c), &me, sizeof me);
        }
        const ssize_t n = sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        withCredentials = false;
    }
    return true;
}

int connectTo(const char* path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof addr.sun_path)
        return -1;
    std::strcpy(addr.sun_path, path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    close(fd);
    return -1;
}

int connectJoined(const char* dir, const char* rest) {
    char path[sizeof(sockaddr_un::sun_path)];
    if (!dir || !*dir || std::strlen(dir) + std::strlen(rest) >= sizeof path)
        return -1;
    std::strcpy(path, dir);
    std::strcat(path, rest);
    return connectTo(path);
}

// The server's socket as the client library finds it: the servers named in
// PULSE_SERVER (only those on local sockets are reached), else the user's
// own server in the runtime folder, else the system-wide one.
int connectServer() {
    if (const char* named = std::getenv("PULSE_SERVER"); named && *named) {
        char list[1024];
        std::strncpy(list, named, sizeof list - 1);
        list[sizeof list - 1] = '\0';
        char* state = nullptr;
        for (char* s = strtok_r(list, " \t", &state); s; s = strtok_r(nullptr, " \t", &state)) {
            if (*s == '{') { // a server only for the machine named
                s = std::strchr(s, '}');
                if (!s)
                    continue;
                ++s;
            }
            if (std::strncmp(s, "unix:", 5) == 0)
                s += 5;
            if (*s != '/')
                continue;
            if (const int fd = connectTo(s); fd >= 0)
                return fd;
        }
        return -1;
    }
    if (const int fd = connectJoined(std::getenv("PULSE_RUNTIME_PATH"), "/native"); fd >= 0)
        return fd;
    if (const int fd = connectJoined(std::getenv("XDG_RUNTIME_DIR"), "/pulse/native"); fd >= 0)
        return fd;
    return connectTo("/run/pulse/native");
}

// The user's cookie, which the server may ask for besides the credentials;
// without one, zeros.
void readCookie(uint8_t* cookie) {
    std::memset(cookie, 0, kCookieBytes);
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    char paths[3][512] = {};
    if (const char* named = std::getenv("PULSE_COOKIE"))
        std::strncpy(paths[0], named, sizeof paths[0] - 1);
    else if (config && *config)
        std::snprintf(paths[0], sizeof paths[0], "%s/pulse/cookie", config);
    if (home && *home) {
        std::snprintf(paths[1], sizeof paths[1], "%s/.config/pulse/cookie", home);
        std::snprintf(paths[2], sizeof paths[2], "%s/.pulse-cookie", home);
    }
    for (const char* path : paths) {
        if (!*path)
            continue;
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const size_t got = readUpTo(fd, cookie, kCookieBytes);
        close(fd);
        if (got == kCookieBytes)
            return;
        std::memset(cookie, 0, kCookieBytes);
    }
}

// ---- One playback -------------------------------------------------------------

// Sound goes to the server in frames of at most this many bytes.
constexpr size_t kChunkBytes = 16384;

struct Playback {
    Sound sound;
    int fd = -1;
    int status = kPlaying;
    uint32_t nextTag = 0;
    uint32_t authTag = 0, nameTag = 0, createTag = 0, drainTag = UINT32_MAX;
    uint32_t channel = 0;
    bool started = false;
    // Bytes the server has asked for and not yet been sent.
    uint64_t requested = 0;
    bool allRead = false;
    // Frames of silence still to follow the sound.
    uint64_t restFrames = 0;
    // Frames received from the server, counted; the check compares them.
    unsigned progress = 0;
    unsigned checkedProgress = 0;
    int quietChecks = 0;

    void end(int s) {
        if (status == kPlaying)
            status = s;
    }

    uint32_t begin(Out& out, Command command) {
        out.u32(command);
        out.u32(nextTag);
        return nextTag++;
    }
    void send(Out& out, bool withCredentials = false) {
        putHead(out.data, uint32_t(out.size - kFrameHead), kCommandChannel);
        if (!out.whole() || !sendAll(fd, out.data, out.size, withCredentials))
            end(kNoServer);
    }

    void authorize() {
        uint8_t cookie[kCookieBytes];
        readCookie(cookie);
        Out out;
        authTag = begin(out, kAuth);
        // The version without the flag for shared memory: the sound goes
        // through the socket, and no memory pool is shared with the server.
        out.u32(kProtocolVersion);
        out.arbitrary(cookie, kCookieBytes);
        send(out, true);
    }

    void name() {
        Out out;
        nameTag = begin(out, kSetClientName);
        out.byte('P');
        out.property(PA_PROP_APPLICATION_NAME, "Tallyday");
        out.property(PA_PROP_APPLICATION_ICON_NAME, "org.tallyday.Tallyday");
        out.endProperties();
        send(out);
    }

    void createStream() {
        Out out;
        createTag = begin(out, kCreatePlaybackStream);
        out.byte('a');
        out.byte(uint8_t(sound.format));
        out.byte(sound.channels);
        out.word(sound.rate);
        out.byte('m');
        out.byte(sound.channels);
        for (unsigned i = 0; i < sound.channels; ++i)
            out.byte(uint8_t(sound.position[i]));
        out.u32(PA_INVALID_INDEX); // the default sink
        out.string(nullptr);
        out.u32(UINT32_MAX); // the longest the server allows
        out.boolean(false);  // not corked
        // A buffer of its own: the server's default of two seconds would hold
        // the device at that latency, and the end of the sound would be told
        // that much after it was heard, delaying the next play of a loop.
        const uint64_t frames = uint64_t(sound.rate) * kBufferMs / 1000;
        out.u32(uint32_t((frames > 0 ? frames : 1) * sound.frameBytes));
        out.u32(UINT32_MAX); // starts playing once the buffer is full
        out.u32(UINT32_MAX); // asks for more as the server sees fit
        out.u32(0);          // in no group of streams
        out.byte('v');
        out.byte(sound.channels);
        for (unsigned i = 0; i < sound.channels; ++i)
            out.word(PA_VOLUME_NORM);
        for (int i = 0; i < 7; ++i) // no remapping, remixing, fixed formats, moves or rate changes
            out.boolean(false);
        out.boolean(false); // not muted
        out.boolean(true);  // the buffer is the latency asked of the device
        out.byte('P');
        out.property(PA_PROP_MEDIA_NAME, "Alarm sound");
        out.endProperties();
        send(out);
    }

    // The server asked for more: the next frames of the file, then the rest
    // after the sound. Once both have gone, the server is asked to tell when
    // it has played them.
    void writeMore() {
        // The samples after the frame's head are read as 16-bit or float values.
        alignas(4) static uint8_t frame[kFrameHead + kChunkBytes];
        static_assert(kFrameHead % 4 == 0);
        const uint32_t roomFrames = uint32_t(kChunkBytes / sound.frameBytes);
        while (status == kPlaying && (!allRead || restFrames > 0) &&
               requested >= sound.frameBytes) {
            uint64_t want = requested / sound.frameBytes;
            if (want > roomFrames)
                want = roomFrames;
            uint8_t* samples = frame + kFrameHead;
            uint64_t frames = 0;
            if (!allRead) {
                frames = readFrames(sound, samples, uint32_t(want));
                allRead = sound.ended; // the end of the sound, or of what could be read of it
            } else {
                frames = want < restFrames ? want : restFrames;
                std::memset(samples, 0, size_t(frames) * sound.frameBytes);
                restFrames -= frames;
            }
            if (frames == 0)
                continue;
            const size_t bytes = size_t(frames) * sound.frameBytes;
            putHead(frame, uint32_t(bytes), channel);
            if (!sendAll(fd, frame, kFrameHead + bytes, false)) {
                end(kNoServer);
                return;
            }
            requested -= bytes;
        }
        if (status == kPlaying && allRead && restFrames == 0 && drainTag == UINT32_MAX) {
            Out out;
            drainTag = begin(out, kDrainPlaybackStream);
            out.u32(channel);
            send(out);
        }
    }

    void answered(uint32_t tag, In& in) {
        if (tag == authTag) {
            name();
        } else if (tag == nameTag) {
            createStream();
        } else if (tag == createTag) {
            uint32_t index = 0, missing = 0;
            if (!in.u32(channel) || !in.u32(index) || !in.u32(missing))
                return end(kNoServer);
            started = true;
            requested += missing;
            writeMore();
        } else if (tag == drainTag) {
            end(kPlayed);
        }
    }

    // One command from the server.
    void received(const uint8_t* data, size_t size) {
        ++progress;
        In in{data, data + size};
        uint32_t command = 0, tag = 0;
        if (!in.u32(command) || !in.u32(tag))
            return end(kNoServer);
        switch (command) {
        case kReply:
            return answered(tag, in);
        case kError: {
            uint32_t error = 0;
            in.u32(error);
            const bool refused =
                tag == createTag && (error == PA_ERR_INVALID || error == PA_ERR_NOTSUPPORTED);
            return end(refused ? kRefused : kNoServer);
        }
        case kRequest: {
            uint32_t onChannel = 0, bytes = 0;
            if (!in.u32(onChannel) || !in.u32(bytes))
                return end(kNoServer);
            if (started && onChannel == channel) {
                requested += bytes;
                writeMore();
            }
            return;
        }
        case kPlaybackStreamKilled: // taken away by the server before its end
            return end(kNoServer);
        default: // the stream started, ran short, was moved or suspended
            return;
        }
    }

    // Reads what the server sent and handles every whole frame of it.
    void readServer() {
        static uint8_t buffer[kFrameHead + 65536];
        static size_t have = 0;
        const ssize_t n = read(fd, buffer + have, sizeof buffer - have);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0)
            return end(kNoServer); // the server went away
        have += size_t(n);
        size_t at = 0;
        while (status == kPlaying && have - at >= kFrameHead) {
            const uint32_t length = be32(buffer + at);
            const uint32_t onChannel = be32(buffer + at + 4);
            if (length > sizeof buffer - kFrameHead)
                return end(kNoServer);
            if (have - at < kFrameHead + length)
                break;
            if (onChannel == kCommandChannel)
                received(buffer + at + kFrameHead, length);
            at += kFrameHead + length;
        }
        std::memmove(buffer, buffer + at, have - at);
        have -= at;
    }

    // Once a second: the program is still there, and the server still takes the sound.
    void check() {
        if (parentGone())
            return end(kParentGone);
        quietChecks = progress == checkedProgress ? quietChecks + 1 : 0;
        checkedProgress = progress;
        if (quietChecks >= (started ? kStalledChecks : kNeverStartedChecks))
            end(kNoServer);
    }
};

int64_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (parentGone())
        return kParentGone;
    if (argc != 2)
        return kUsage;

    Playback p;
    if (!openSound(argv[1], p.sound))
        return kRefused;
    p.restFrames = uint64_t(p.sound.rate) * kRestMs / 1000;

    // A helper that plays one sound never starts a sound server of its own,
    // which would outlive it: no server listening, no sound.
    p.fd = connectServer();
    if (p.fd < 0)
        return kNoServer;
    p.authorize();

    int64_t nextCheck = nowMs() + kCheckMs;
    while (p.status == kPlaying) {
        const int64_t wait = nextCheck - nowMs();
        pollfd server{p.fd, POLLIN, 0};
        const int ready = poll(&server, 1, wait > 0 ? int(wait) : 0);
        if (ready < 0 && errno != EINTR)
            p.end(kNoServer);
        else if (ready > 0)
            p.readServer();
        if (p.status == kPlaying && nowMs() >= nextCheck) {
            p.check();
            nextCheck = nowMs() + kCheckMs;
        }
    }
    close(p.fd);
    return p.status;
}
