// Writes a grey JPEG of any size in a few megabytes and with next to no
// memory: a baseline picture whose 8 x 8 blocks carry only their average,
// each one step brighter or darker than the one before, which draws diagonal
// stripes. Each block is one byte of scan data, so the file is written as it
// goes. The benchmark and the window tests use it for pictures far larger
// than any that could be painted in memory.
// Usage: make_huge_jpeg <file> <width> <height>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put16(std::ofstream& out, int value) {
    out.put(static_cast<char>((value >> 8) & 0xFF));
    out.put(static_cast<char>(value & 0xFF));
}

void marker(std::ofstream& out, int code) {
    out.put(static_cast<char>(0xFF));
    out.put(static_cast<char>(code));
}

// A Huffman table with a single symbol of the given code length: its code is all zeros.
void singleCodeTable(std::ofstream& out, int tableClassAndId, int length, int symbol) {
    marker(out, 0xC4);
    put16(out, 2 + 1 + 16 + 1);
    out.put(static_cast<char>(tableClassAndId));
    for (int l = 1; l <= 16; ++l)
        out.put(static_cast<char>(l == length ? 1 : 0));
    out.put(static_cast<char>(symbol));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_huge_jpeg <file> <width> <height>\n");
        return 2;
    }
    const long width = std::strtol(argv[2], nullptr, 10);
    const long height = std::strtol(argv[3], nullptr, 10);
    if (width < 8 || height < 8 || width > 65535 || height > 65535) {
        std::fprintf(stderr, "make_huge_jpeg: sides from 8 to 65535 pixels\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "make_huge_jpeg: cannot write %s\n", argv[1]);
        return 1;
    }
    marker(out, 0xD8); // start of image
    // Quantisation: a step of the average is 64 / 8 = 8 grey levels.
    marker(out, 0xDB);
    put16(out, 2 + 1 + 64);
    out.put(0);
    for (int k = 0; k < 64; ++k)
        out.put(static_cast<char>(k == 0 ? 64 : 1));
    // Baseline frame, one grey component.
    marker(out, 0xC0);
    put16(out, 2 + 6 + 3);
    out.put(8);
    put16(out, static_cast<int>(height));
    put16(out, static_cast<int>(width));
    out.put(1);
    out.put(1);
    out.put(0x11);
    out.put(0);
    // DC: only category 1 (a step of one), code 000; AC: only the end of block, code 0000.
    singleCodeTable(out, 0x00, 3, 1);
    singleCodeTable(out, 0x10, 4, 0x00);
    marker(out, 0xDA);
    put16(out, 2 + 1 + 2 + 3);
    out.put(1);
    out.put(1);
    out.put(0x00);
    out.put(0);
    out.put(63);
    out.put(0);
    // Each block: 000, the step's bit (1 up, 0 down), 0000. Twelve steps up
    // and twelve down keep the average within 128 .. 224.
    const long blocks = ((width + 7) / 8) * ((height + 7) / 8);
    constexpr char kUp = 0x10;
    constexpr char kDown = 0x00;
    std::vector<char> row;
    row.reserve(1 << 16);
    for (long b = 0; b < blocks; ++b) {
        row.push_back((b % 24) < 12 ? kUp : kDown);
        if (row.size() == row.capacity()) {
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
            row.clear();
        }
    }
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
    marker(out, 0xD9); // end of image
    out.close();
    return out ? 0 : 1;
}
