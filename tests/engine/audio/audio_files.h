// Sound files made on the spot for audio tests: a fresh folder per test and WAV files
// of a given format and length (silent; only the header matters to a clip).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/temp_folder.h"

namespace eng::test {

// Audio tests keep their files in the common temporary folder.
using AudioFolder = TempFolder;

struct WavFormat {
    int rate = 8000;
    int channels = 1;
    int bits = 16;
    int64_t frames = 8000;
    int formatTag = 1; // 1 PCM, 3 float
};

inline void putLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string wavBytes(const WavFormat& format) {
    const uint32_t block = static_cast<uint32_t>(format.channels * format.bits / 8);
    const uint32_t data = static_cast<uint32_t>(format.frames) * block;
    std::string out = "RIFF";
    putLe(out, 36 + data, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, static_cast<uint64_t>(format.formatTag), 2);
    putLe(out, static_cast<uint64_t>(format.channels), 2);
    putLe(out, static_cast<uint64_t>(format.rate), 4);
    putLe(out, static_cast<uint64_t>(format.rate) * block, 4);
    putLe(out, block, 2);
    putLe(out, static_cast<uint64_t>(format.bits), 2);
    out += "data";
    putLe(out, data, 4);
    out.append(data, '\0');
    return out;
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::filesystem::path writeWav(const std::filesystem::path& file, const WavFormat& format) {
    writeFile(file, wavBytes(format));
    return file;
}

} // namespace eng::test
