// The error the key-value store and the data-folder helpers throw for anything wrong
// on disk: a file that cannot be opened, read or written, or is not a healthy save.
// The message always names the path; the cause is the short form a player is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message) : std::runtime_error(message), cause_(message) {}
    StoreError(const std::string& message, std::string cause) : std::runtime_error(message), cause_(std::move(cause)) {}

    // The file's name and what is wrong with it, without the folder or SQLite's details
    // ("save.db cannot be written: the disk is full"); the whole message when none was given.
    const std::string& cause() const { return cause_; }

private:
    std::string cause_;
};

} // namespace eng
