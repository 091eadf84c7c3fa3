// Build-time generator of the program's four sounds: 16-bit PCM mono 22050 Hz WAV files.
// Usage: make_wavs <folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Samples = std::vector<double>; // -1..1

Samples silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * kRate), 0.0);
}

// A struck bell: inharmonic partials, each dying away at its own pace.
void addStrike(Samples& out, double at, double pitch, double loudness, double decay) {
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static const double levels[] = {1.0, 0.45, 0.25, 0.12};
    const auto first = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = double(i - first) / kRate;
        const double attack = std::min(1.0, t / 0.002);
        double v = 0.0;
        for (int p = 0; p < 4; ++p)
            v += levels[p] * std::exp(-t * decay * (1.0 + p)) *
                 std::sin(kTwoPi * pitch * ratios[p] * t);
        out[i] += loudness * attack * v;
    }
}

Samples ringOut() {
    // An alarm bell: the clapper strikes two bells in turn for 1.2 s, then the ring dies away.
    Samples s = silence(1.5);
    for (int k = 0; k * 0.06 < 1.2; ++k)
        addStrike(s, k * 0.06, k % 2 ? 1250.0 : 1000.0, 0.30, 9.0);
    return s;
}

Samples enter() {
    Samples s = silence(0.15);
    addStrike(s, 0.0, 1320.0, 0.55, 30.0);
    return s;
}

Samples error() {
    // A low buzz: odd harmonics of 110 Hz with a soft start and end.
    Samples s = silence(0.3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        const double edge = std::min({1.0, t / 0.01, (0.3 - t) / 0.03});
        double v = 0.0;
        for (int h = 1; h <= 9; h += 2)
            v += std::sin(kTwoPi * 110.0 * h * t) / h;
        s[i] = 0.45 * std::max(0.0, edge) * v;
    }
    return s;
}

Samples finale() {
    // A closing chime: C, E, G and the high C, each note ringing into the next.
    Samples s = silence(0.8);
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int n = 0; n < 4; ++n)
        addStrike(s, n * 0.12, notes[n], 0.28, 5.0);
    // Fade the tail so the sound ends in silence, not a click.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double left = double(s.size() - i) / kRate;
        s[i] *= std::min(1.0, left / 0.15);
    }
    return s;
}

void put16(std::string& b, unsigned v) {
    b += char(v & 0xff);
    b += char((v >> 8) & 0xff);
}

void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

std::string wavBytes(const Samples& samples) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string b;
    b += "RIFF";
    put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, kRate);
    put32(b, kRate * 2); // bytes per second
    put16(b, 2);         // bytes per sample frame
    put16(b, 16);        // bits per sample
    b += "data";
    put32(b, dataBytes);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(b, static_cast<unsigned>(static_cast<std::int16_t>(q)) & 0xffff);
    }
    return b;
}

bool writeWav(const std::filesystem::path& path, const Samples& samples) {
    // Written beside the target and renamed, so a broken build never leaves half a file.
    const std::filesystem::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = wavBytes(samples);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wavs <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const struct {
        const char* name;
        std::function<Samples()> make;
    } sounds[] = {{"ringOut.wav", ringOut},
                  {"enter.wav", enter},
                  {"Error.wav", error},
                  {"finale.wav", finale}};
    for (const auto& sound : sounds) {
        if (!writeWav(folder / sound.name, sound.make())) {
            std::fprintf(stderr, "make_wavs: cannot write %s\n", (folder / sound.name).c_str());
            return 1;
        }
    }
    return 0;
}
