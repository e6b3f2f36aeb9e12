/*
 * Picks and creates the folder for the game's data, and replaces a file whole instead of editing
 * it in place. The folder comes from the environment or, failing that, from the user's password
 * entry; choosing it and creating it are separate calls. A write fills a temporary file, syncs it,
 * renames it over the target and then syncs the folder, and it depends on that order.
 */
#include "engine/store/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/store_error.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// A set, absolute environment path; relative ones are to be ignored (XDG base dirs).
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

fs::path homeFolder() {
    if (const char* home = absoluteEnv("HOME")) return home;
    // Holds the strings that `entry` points to, so it must outlive every use of `found`; the
    // return below copies pw_dir into a path first.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then leaves `found` null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    throw StoreError("no folder for the game's data: neither XDG_DATA_HOME nor HOME is set, "
                     "and the user has no home folder");
}

// Owns one descriptor and closes it on scope exit, which covers the paths that throw. After
// close() it holds -1, so the destructor cannot close a number the system may have handed out
// again.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // close() can report a failed write-back; it must be checked, not dropped.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

std::string errnoText() { return std::strerror(errno); }

} // namespace

fs::path defaultDataFolder(std::string_view gameName) {
    // The name must add exactly one level: "mygame" under /data gives /data/mygame, while "..",
    // "a/b" or an absolute path would lead elsewhere.
    if (gameName.empty() || gameName == "." || gameName == ".." || gameName.find('/') != std::string_view::npos) {
        throw std::invalid_argument("defaultDataFolder: '" + std::string(gameName) + "' is not a plain folder name");
    }
    if (const char* dataHome = absoluteEnv("XDG_DATA_HOME")) return fs::path(dataHome) / gameName;
    return homeFolder() / ".local" / "share" / gameName;
}

void ensureFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw StoreError("folder '" + folder.string() + "' cannot be created: " + ec.message());
    if (!fs::is_directory(folder, ec)) throw StoreError("'" + folder.string() + "' is not a folder");
}

void syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The calls run left to right and stop at the first failure, so errno belongs to the one that
    // failed.
    if (fd.get() < 0 || ::fsync(fd.get()) != 0 || fd.close() != 0) {
        throw StoreError("folder '" + folder.string() + "' cannot be synced: " + errnoText());
    }
}

void writeFileAtomically(const fs::path& file, std::string_view contents) {
    // A bare "cloud.json" has an empty parent path, which open() would reject when the folder is
    // synced.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // It sits beside the target because rename() replaces atomically only within one file system.
    // mkostemp overwrites the X's in place, so this string then holds the real name.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    auto failWith = [&](const std::string& what) {
        std::string message = "file '" + file.string() + "' cannot be written: " + what;
        ::unlink(temporary.c_str());
        throw StoreError(message);
    };

    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        // Does not go through failWith, as there is no temporary file to remove yet.
        throw StoreError("file '" + file.string() + "' cannot be written: cannot create a temporary file beside it (" +
                         errnoText() + ")");
    }
    // write() may take only part: if 4 of 10 bytes go out, the next round sends 6 from offset 4.
    // Empty contents skip the loop and produce an empty file.
    for (size_t done = 0; done < contents.size();) {
        ssize_t n = ::write(fd.get(), contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failWith(errnoText());
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the new name on
    // incomplete contents.
    if (::fsync(fd.get()) != 0 || fd.close() != 0) failWith(errnoText());
    if (::rename(temporary.c_str(), file.c_str()) != 0) failWith(errnoText());
    syncFolder(folder);
}

} // namespace eng
