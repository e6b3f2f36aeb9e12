// Writes a buffer as a 16-bit PCM mono WAV. The bytes depend on the samples only (no
// dates, no dither), so the same sound is the same file every time; a file is replaced
// through a temporary one and only when its bytes change.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tools/synth/dsp.h"

namespace synth {

inline void putLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

inline std::string encodeWav(const Buffer& b) {
    const auto dataBytes = static_cast<uint32_t>(b.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    putLittle(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittle(out, 16, 4);
    putLittle(out, 1, 2); // PCM
    putLittle(out, 1, 2); // mono
    putLittle(out, static_cast<uint32_t>(b.rate), 4);
    putLittle(out, static_cast<uint32_t>(b.rate) * 2, 4);
    putLittle(out, 2, 2);
    putLittle(out, 16, 2);
    out += "data";
    putLittle(out, dataBytes, 4);
    for (float s : b.samples) {
        const long v = std::lround(std::clamp(double(s), -1.0, 1.0) * 32767.0);
        putLittle(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    return out;
}

// Returns whether the file changed. Throws std::runtime_error naming the path on failure.
inline bool writeIfChanged(const std::filesystem::path& file, const std::string& bytes) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in && std::string(std::istreambuf_iterator<char>(in), {}) == bytes) return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
    return true;
}

} // namespace synth
