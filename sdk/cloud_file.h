// The desktop's cloud save: the one text the game last stored, kept in a file of the data
// folder with its length and a checksum, so that a torn or edited file is told apart from
// a good one. Written to a temporary file, synced and renamed over the old one.
//
// A file that does not read back as a cloud save is never overwritten: loading or saving
// moves it aside first and reports where it went.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/device/date_time.h"

namespace sdk {

class CloudFile {
public:
    static constexpr const char* kFileName = "cloud_save.json";

    enum class Status { Loaded, Missing, Damaged };
    struct Loaded {
        Status status = Status::Missing;
        std::string text;    // Loaded: the stored text
        std::string problem; // Damaged: what was wrong and where the file went
    };

    explicit CloudFile(std::filesystem::path file) : file_(std::move(file)) {}

    // `now` stamps a damaged file moved aside.
    Loaded load(eng::DateTime now) const;
    // Stores `text` with `now` as its time. Returns what was wrong with a damaged file it
    // moved aside first, or empty. eng::StoreError when the file cannot be written, or a
    // damaged one cannot be moved out of the way (it is then left as it was).
    std::string save(std::string_view text, eng::DateTime now) const;

    const std::filesystem::path& path() const { return file_; }

private:
    struct Found {
        bool exists = false;
        bool good = false;
        std::string text; // good: the stored text
        std::string why;  // not good: what is wrong with it
    };
    Found inspect() const;
    // Moves the damaged file aside; the report of what was wrong and where it went.
    std::string putAside(const std::string& why, eng::DateTime now) const;

    std::filesystem::path file_;
};

} // namespace sdk
