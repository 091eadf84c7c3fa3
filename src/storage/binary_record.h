// Little-endian fields of the fixed-length record files.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace td {

// Turns 16-bit integers and doubles into bytes, lowest byte first, and back. Integer shifts pick
// the bytes apart and join them, so the byte order of the host does not matter. The readers check
// no length: 2 or 8 bytes must exist from at on.
inline std::int16_t readLE16(std::string_view bytes, std::size_t at) {
    const auto lo = static_cast<unsigned char>(bytes[at]);
    const auto hi = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

inline void appendLE16(std::string& out, std::int16_t v) {
    // Made unsigned first, so that -2 goes out as FE FF.
    const auto u = static_cast<std::uint16_t>(v);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

inline double readLEDouble(std::string_view bytes, std::size_t at) {
    std::uint64_t u = 0;
    // Starts with the highest byte, so the byte at position at ends up lowest.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(bytes[at + i]);
    return std::bit_cast<double>(u);
}

inline void appendLEDouble(std::string& out, double v) {
    auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>(u & 0xFF);
        u >>= 8;
    }
}

// text cut or padded on the right with blanks to exactly width bytes.
inline std::string fixedText(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

} // namespace td
