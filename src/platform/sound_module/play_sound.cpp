// tallyday-sound FILE: plays one wave file through the desktop's sound
// server (PulseAudio, or PipeWire through its PulseAudio service) and ends
// when it has played. The resident program starts it for every playback, so
// that it never carries a sound server's connection between two alarms.
// Exit status: 0 played to the end, 2 the file or the server refused it,
// 3 no sound server (or it went away, or stopped taking the sound), 4 the
// program that started it is gone, 64 no file named.
//
// It is small on purpose: it reads the wave file itself and speaks the
// server's native protocol over its local socket, so that it maps the C
// library and nothing else (the PulseAudio client library alone, with the
// libraries it loads, is five megabytes resident). The samples go to the
// server as the file holds them: 16-, 24- and 32-bit signed PCM and 32-bit
// float, plain or in the extensible header. 8-bit unsigned PCM, a-law and
// u-law are widened to 16 bits here, 64-bit float is narrowed to 32 bits,
// and IMA and Microsoft ADPCM are decoded to 16 bits: what the server is
// sent is silent at zero, as a server fills a stream's gaps. Other
// compressed wave files (GSM, MP3 inside RIFF) are refused.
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
#include <sys/stat.h>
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
// What the server holds of the sound ahead of the device, in milliseconds.
constexpr uint32_t kBufferMs = 100;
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

uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16;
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

// ---- The wave file --------------------------------------------------------

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagMsAdpcm = 2;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagAlaw = 6;
constexpr uint16_t kTagUlaw = 7;
constexpr uint16_t kTagImaAdpcm = 0x11;
constexpr uint16_t kTagExtensible = 0xFFFE;

// How the file's bytes become the samples the server is sent.
enum class Coding {
    Direct,   // as the file holds them
    Narrow,   // 64-bit float to 32-bit
    Unsigned, // 8-bit unsigned PCM to 16-bit signed
    Alaw,     // a-law to 16-bit PCM
    Ulaw,     // u-law to 16-bit PCM
    Ima,      // IMA (DVI) ADPCM blocks to 16-bit PCM
    Ms,       // Microsoft ADPCM blocks to 16-bit PCM
};

// The ADPCM blocks: the largest read, and the most samples one decodes to.
constexpr size_t kBlockBytes = 8192;
constexpr size_t kBlockSamples = 16384;
constexpr unsigned kMaxCoefficients = 10;

struct Wave {
    int fd = -1;
    Coding coding = Coding::Direct;
    pa_sample_format_t format = PA_SAMPLE_INVALID;
    uint8_t channels = 0;
    uint32_t rate = 0;
    // A frame holds one sample of every channel: as the file holds it, and
    // as the server is sent it (they differ for 64-bit float). For ADPCM the
    // file holds blocks of blockAlign bytes, each of samplesPerBlock frames.
    uint32_t fileFrame = 0;
    uint32_t sentFrame = 0;
    uint32_t blockAlign = 0;
    uint32_t samplesPerBlock = 0;
    unsigned coefficients = 0;
    int coefficient[kMaxCoefficients][2] = {};
    // Bytes of sound still to read from the file.
    uint64_t left = 0;
    // Frames still to play, as the fact chunk of an ADPCM file counts them:
    // its last block is filled up beyond the sound.
    uint64_t framesLeft = UINT64_MAX;
    // The frames of the last ADPCM block decoded (outside, in memory touched
    // only when used), and how many are played.
    int16_t* decoded = nullptr;
    uint32_t decodedFrames = 0;
    uint32_t decodedAt = 0;

    bool ended() const { return (left == 0 && decodedAt == decodedFrames) || framesLeft == 0; }
};

// The format of the sound from its "fmt " chunk, or false for one not played.
bool readFormat(const uint8_t* fmt, uint32_t size, Wave& w) {
    if (size < 16)
        return false;
    uint16_t tag = le16(fmt);
    const uint16_t channels = le16(fmt + 2);
    const uint32_t rate = le32(fmt + 4);
    const uint16_t blockAlign = le16(fmt + 12);
    const uint16_t bits = le16(fmt + 14);
    // The extensible header names the real format in the first two bytes of its sub-format.
    if (tag == kTagExtensible) {
        if (size < 40)
            return false;
        tag = le16(fmt + 24);
    }
    if (channels == 0 || channels > PA_CHANNELS_MAX || rate == 0 || rate > PA_RATE_MAX ||
        blockAlign == 0 || blockAlign % channels != 0)
        return false;
    w.channels = uint8_t(channels);
    w.rate = rate;
    w.blockAlign = blockAlign;
    if (tag == kTagImaAdpcm || tag == kTagMsAdpcm) {
        // Each block starts with a header for every channel (the first
        // sample or two, and the step), then two samples a byte.
        const unsigned header = tag == kTagImaAdpcm ? 4u * channels : 7u * channels;
        if (bits != 4 || size < 20 || blockAlign <= header || blockAlign > kBlockBytes ||
            (tag == kTagImaAdpcm && blockAlign % (4u * channels) != 0))
            return false;
        const unsigned inHeader = tag == kTagImaAdpcm ? 1 : 2;
        w.samplesPerBlock = le16(fmt + 18);
        if (w.samplesPerBlock < inHeader ||
            w.samplesPerBlock > inHeader + (blockAlign - header) * 2u / channels ||
            size_t(w.samplesPerBlock) * channels > kBlockSamples)
            return false;
        if (tag == kTagMsAdpcm) {
            // The predictors the blocks choose from.
            w.coefficients = size >= 22 ? le16(fmt + 20) : 0;
            if (w.coefficients == 0 || w.coefficients > kMaxCoefficients ||
                size < 22 + 4 * w.coefficients)
                return false;
            for (unsigned i = 0; i < w.coefficients; ++i) {
                w.coefficient[i][0] = int16_t(le16(fmt + 22 + 4 * i));
                w.coefficient[i][1] = int16_t(le16(fmt + 24 + 4 * i));
            }
        }
        static int16_t decoded[kBlockSamples];
        w.decoded = decoded;
        w.coding = tag == kTagImaAdpcm ? Coding::Ima : Coding::Ms;
        w.format = PA_SAMPLE_S16LE;
        w.sentFrame = w.fileFrame = 2u * channels;
        return true;
    }
    // Samples narrower than their container (12 bits in 16, 20 or 24 in 32)
    // are stored in its upper bits, so they play as the container's width.
    const unsigned width = blockAlign / channels;
    switch (tag) {
    case kTagPcm:
        w.coding = width == 1 ? Coding::Unsigned : Coding::Direct;
        w.format = width == 1   ? PA_SAMPLE_S16LE
                   : width == 2 ? PA_SAMPLE_S16LE
                   : width == 3 ? PA_SAMPLE_S24LE
                   : width == 4 ? PA_SAMPLE_S32LE
                                : PA_SAMPLE_INVALID;
        break;
    case kTagFloat:
        w.format = width == 4 || width == 8 ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_INVALID;
        w.coding = width == 8 ? Coding::Narrow : Coding::Direct;
        break;
    case kTagAlaw:
    case kTagUlaw:
        w.coding = tag == kTagAlaw ? Coding::Alaw : Coding::Ulaw;
        w.format = width == 1 ? PA_SAMPLE_S16LE : PA_SAMPLE_INVALID;
        break;
    default:
        return false;
    }
    if (w.format == PA_SAMPLE_INVALID)
        return false;
    w.fileFrame = blockAlign;
    w.sentFrame = w.coding == Coding::Narrow   ? 4u * channels
                  : w.coding == Coding::Direct ? unsigned(blockAlign)
                                               : 2u * channels;
    return true;
}

// Opens a RIFF wave file and finds its sound: the format chunk, then the
// data chunk. Other chunks (lists, cues) are stepped over.
bool openWave(const char* path, Wave& w) {
    w.fd = open(path, O_RDONLY | O_CLOEXEC);
    if (w.fd < 0)
        return false;
    struct stat st {};
    if (fstat(w.fd, &st) < 0 || !S_ISREG(st.st_mode))
        return false;
    uint8_t head[12];
    if (readUpTo(w.fd, head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    uint64_t at = 12;
    bool haveFormat = false;
    uint64_t factFrames = UINT64_MAX;
    for (;;) {
        uint8_t chunk[8];
        if (readUpTo(w.fd, chunk, 8) != 8)
            return false;
        at += 8;
        const uint32_t size = le32(chunk + 4);
        const bool format = std::memcmp(chunk, "fmt ", 4) == 0;
        if (format || (std::memcmp(chunk, "fact", 4) == 0 && size >= 4)) {
            uint8_t fmt[64] = {};
            const uint32_t take = size < sizeof fmt ? size : uint32_t(sizeof fmt);
            if (readUpTo(w.fd, fmt, take) != take)
                return false;
            if (format) {
                if (haveFormat || !readFormat(fmt, size, w))
                    return false;
                haveFormat = true;
            } else {
                factFrames = le32(fmt);
            }
            at += take;
            const uint64_t skip = uint64_t(size - take) + (size & 1u);
            if (lseek(w.fd, off_t(at + skip), SEEK_SET) < 0)
                return false;
            at += skip;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            // A file written while it was recorded may hold more than its
            // header says (a size of zero or of all ones), or less when cut short.
            const uint64_t inFile = uint64_t(st.st_size) > at ? uint64_t(st.st_size) - at : 0;
            uint64_t bytes = size == 0 || size == UINT32_MAX || size > inFile ? inFile : size;
            if (w.coding == Coding::Ima || w.coding == Coding::Ms) {
                w.left = bytes; // a last block cut short is played as far as it goes
                w.framesLeft = factFrames;
            } else {
                w.left = bytes - bytes % w.fileFrame;
            }
            return true;
        } else {
            at += uint64_t(size) + (size & 1u);
            if (lseek(w.fd, off_t(at), SEEK_SET) < 0)
                return false;
        }
    }
}

int16_t clamp16(int v) {
    return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

// G.711: a sign, a segment of three bits (each twice as coarse as the one
// before) and four bits within it; a-law inverts every other bit, u-law all.
int alawSample(uint8_t code) {
    code ^= 0x55;
    int v = (code & 0x0F) << 4;
    const int segment = (code & 0x70) >> 4;
    v += segment == 0 ? 8 : 0x108;
    if (segment > 1)
        v <<= segment - 1;
    return code & 0x80 ? v : -v;
}
int ulawSample(uint8_t code) {
    code = uint8_t(~code);
    const int v = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
    return code & 0x80 ? 0x84 - v : v - 0x84;
}

// IMA ADPCM: each channel's block starts with its first sample and step
// index; then, in turns of four bytes a channel, two samples a byte, the
// low half first. Each half moves the sample by a part of the step, which
// grows for large moves and shrinks for small ones.
uint32_t decodeIma(Wave& w, const uint8_t* block, size_t bytes) {
    static constexpr int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    const unsigned channels = w.channels;
    if (bytes < 4u * channels)
        return 0;
    const size_t turns = (bytes - 4u * channels) / (4u * channels);
    uint32_t frames = uint32_t(1 + turns * 8);
    if (frames > w.samplesPerBlock)
        frames = w.samplesPerBlock;
    for (unsigned c = 0; c < channels; ++c) {
        int sample = int16_t(le16(block + 4 * c));
        int index = block[4 * c + 2] > 88 ? 88 : block[4 * c + 2];
        w.decoded[c] = int16_t(sample);
        for (uint32_t f = 1; f < frames; ++f) {
            const size_t n = f - 1; // the sample's place after the header
            const uint8_t byte = block[4 * channels * (1 + n / 8) + 4 * c + (n % 8) / 2];
            const int code = n % 2 == 0 ? byte & 0x0F : byte >> 4;
            const int step = kSteps[index];
            int move = step >> 3;
            if (code & 1)
                move += step >> 2;
            if (code & 2)
                move += step >> 1;
            if (code & 4)
                move += step;
            sample = clamp16(code & 8 ? sample - move : sample + move);
            index += kIndexMoves[code & 7];
            index = index < 0 ? 0 : index > 88 ? 88 : index;
            w.decoded[f * channels + c] = int16_t(sample);
        }
    }
    return frames;
}

// Microsoft ADPCM: each block names, for every channel, its predictor, its
// step and its first two samples (the second first); then two samples a
// byte, the high half first, the channels taking turns. Each sample is
// predicted from the two before it and corrected by a multiple of the step.
uint32_t decodeMs(Wave& w, const uint8_t* block, size_t bytes) {
    static constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                       768, 614, 512, 409, 307, 230, 230, 230};
    const unsigned channels = w.channels;
    if (bytes < 7u * channels)
        return 0;
    int predictor[PA_CHANNELS_MAX], step[PA_CHANNELS_MAX], last[PA_CHANNELS_MAX],
        before[PA_CHANNELS_MAX];
    for (unsigned c = 0; c < channels; ++c) {
        if (block[c] >= w.coefficients)
            return 0;
        predictor[c] = block[c];
        step[c] = int16_t(le16(block + channels + 2 * c));
        last[c] = int16_t(le16(block + 3 * channels + 2 * c));
        before[c] = int16_t(le16(block + 5 * channels + 2 * c));
        w.decoded[c] = int16_t(before[c]);
        w.decoded[channels + c] = int16_t(last[c]);
    }
    const size_t codes = (bytes - 7u * channels) * 2;
    uint32_t frames = uint32_t(2 + codes / channels);
    if (frames > w.samplesPerBlock)
        frames = w.samplesPerBlock;
    for (size_t i = 0; i < size_t(frames - 2) * channels; ++i) {
        const unsigned c = unsigned(i % channels);
        const uint8_t byte = block[7 * channels + i / 2];
        const int code = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        const int* k = w.coefficient[predictor[c]];
        const int predicted = (last[c] * k[0] + before[c] * k[1]) >> 8;
        const int sample = clamp16(predicted + (code >= 8 ? code - 16 : code) * step[c]);
        before[c] = last[c];
        last[c] = sample;
        step[c] = (kAdapt[code] * step[c]) >> 8;
        if (step[c] < 16)
            step[c] = 16;
        w.decoded[2 * channels + i] = int16_t(sample);
    }
    return frames;
}

// Reads and decodes the next ADPCM block; false at the end of the sound.
bool decodeBlock(Wave& w) {
    static uint8_t block[kBlockBytes];
    const size_t bytes = w.left < w.blockAlign ? size_t(w.left) : w.blockAlign;
    const size_t got = readUpTo(w.fd, block, bytes);
    w.left = got == bytes ? w.left - got : 0;
    w.decodedAt = 0;
    w.decodedFrames = w.coding == Coding::Ima ? decodeIma(w, block, got) : decodeMs(w, block, got);
    if (w.decodedFrames == 0)
        w.left = 0; // a block that cannot be decoded ends the sound
    return w.decodedFrames > 0;
}

// Reads the next frames of the sound, as the server is sent them, into to
// (room for frames as the file holds them). Fewer at the end of the sound.
uint32_t readFrames(Wave& w, uint8_t* to, uint32_t frames) {
    if (uint64_t(frames) > w.framesLeft)
        frames = uint32_t(w.framesLeft);
    if (w.coding == Coding::Ima || w.coding == Coding::Ms) {
        uint32_t done = 0;
        while (done < frames && (w.decodedAt < w.decodedFrames || decodeBlock(w))) {
            uint32_t n = w.decodedFrames - w.decodedAt;
            if (n > frames - done)
                n = frames - done;
            const int16_t* from = w.decoded + size_t(w.decodedAt) * w.channels;
            uint8_t* out = to + size_t(done) * w.sentFrame;
            for (size_t i = 0; i < size_t(n) * w.channels; ++i) {
                out[2 * i] = uint8_t(uint16_t(from[i]) & 0xFF);
                out[2 * i + 1] = uint8_t(uint16_t(from[i]) >> 8);
            }
            w.decodedAt += n;
            done += n;
        }
        if (w.framesLeft != UINT64_MAX)
            w.framesLeft -= done;
        return done;
    }
    uint64_t bytes = uint64_t(frames) * w.fileFrame;
    if (bytes > w.left)
        bytes = w.left;
    size_t got = readUpTo(w.fd, to, size_t(bytes));
    got -= got % w.fileFrame;
    w.left = got == bytes ? w.left - got : 0;
    const uint32_t read = uint32_t(got / w.fileFrame);
    if (w.coding == Coding::Unsigned || w.coding == Coding::Alaw || w.coding == Coding::Ulaw) {
        // Each byte to two, in place from the last: a sample written never
        // overwrites a byte not yet read.
        for (size_t i = size_t(read) * w.channels; i-- > 0;) {
            const uint8_t code = to[i];
            const int v = w.coding == Coding::Unsigned ? (code - 128) * 256
                          : w.coding == Coding::Alaw   ? alawSample(code)
                                                       : ulawSample(code);
            to[2 * i] = uint8_t(uint16_t(v) & 0xFF);
            to[2 * i + 1] = uint8_t(uint16_t(v) >> 8);
        }
    } else if (w.coding == Coding::Narrow) {
        // Each double to a float, in place: a float never overwrites a
        // double not yet converted.
        const size_t samples = size_t(read) * w.channels;
        for (size_t i = 0; i < samples; ++i) {
            const uint64_t bits = uint64_t(le32(to + 8 * i)) | uint64_t(le32(to + 8 * i + 4)) << 32;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            const float f = float(d);
            uint32_t out;
            std::memcpy(&out, &f, sizeof out);
            for (int b = 0; b < 4; ++b)
                to[4 * i + size_t(b)] = uint8_t(out >> (8 * b));
        }
    }
    if (w.framesLeft != UINT64_MAX)
        w.framesLeft -= read;
    return read;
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
    Wave wave;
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
        out.byte(uint8_t(wave.format));
        out.byte(wave.channels);
        out.word(wave.rate);
        out.byte('m');
        out.byte(wave.channels);
        for (unsigned i = 0; i < wave.channels; ++i)
            out.byte(uint8_t(channelAt(wave.channels, i)));
        out.u32(PA_INVALID_INDEX); // the default sink
        out.string(nullptr);
        out.u32(UINT32_MAX); // the longest the server allows
        out.boolean(false);  // not corked
        // A short buffer: the server's own default of two seconds would hold
        // the device at that latency, and the end of the sound would be told
        // that much after it was heard, delaying the next play of a loop.
        const uint64_t frames = uint64_t(wave.rate) * kBufferMs / 1000;
        out.u32(uint32_t((frames > 0 ? frames : 1) * wave.sentFrame));
        out.u32(UINT32_MAX); // starts playing once the buffer is full
        out.u32(UINT32_MAX); // asks for more as the server sees fit
        out.u32(0);          // in no group of streams
        out.byte('v');
        out.byte(wave.channels);
        for (unsigned i = 0; i < wave.channels; ++i)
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
        static uint8_t frame[kFrameHead + kChunkBytes];
        const uint32_t roomFrames = uint32_t(
            kChunkBytes / (wave.fileFrame > wave.sentFrame ? wave.fileFrame : wave.sentFrame));
        while (status == kPlaying && (!allRead || restFrames > 0) && requested >= wave.sentFrame) {
            uint64_t want = requested / wave.sentFrame;
            if (want > roomFrames)
                want = roomFrames;
            uint8_t* sound = frame + kFrameHead;
            uint64_t frames = 0;
            if (!allRead) {
                frames = readFrames(wave, sound, uint32_t(want));
                allRead = wave.ended(); // the end of the sound, or of what could be read of it
            } else {
                frames = want < restFrames ? want : restFrames;
                std::memset(sound, 0, size_t(frames) * wave.sentFrame);
                restFrames -= frames;
            }
            if (frames == 0)
                continue;
            const size_t bytes = size_t(frames) * wave.sentFrame;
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
    if (!openWave(argv[1], p.wave))
        return kRefused;
    p.restFrames = uint64_t(p.wave.rate) * kRestMs / 1000;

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
