/*
 * Spawns helper programs with posix_spawn and later collects their exits with a non-blocking
 * waitpid. start() adds each child to children_, and reap() takes it out once its exit is known. A
 * pid therefore stays in running() until a reap() has seen the end, even if the program finished
 * earlier. findProgram() keeps no state; it turns a bare name into the path start() needs, since
 * posix_spawn does not search PATH.
 */
#include "engine/device/helper_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace eng {

std::optional<pid_t> HelperProcesses::start(const std::vector<std::string>& argv, int tag, std::string* error) {
    if (argv.empty()) {
        if (error) *error = "no program given";
        return std::nullopt;
    }
    // These pointers lead into argv's own strings, so argv must stay unchanged until the spawn
    // returns. The closing null marks the end of the list.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // The save, the log and the window's sockets are none of the helper's business.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A child inherits blocked and ignored signals. An empty mask and default actions let a helper
    // react normally to SIGTERM, whatever the game has set for itself.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // The action of these two signals cannot be changed, so they stay out of the set.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Its own process group: Ctrl+C on the game's terminal does not cut it off mid-work.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, hence strerror(result) below.
    int result = posix_spawn(&pid, args[0], &files, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (result != 0) {
        if (error) *error = argv[0] + ": " + std::strerror(result);
        return std::nullopt;
    }
    children_.push_back({pid, tag});
    return pid;
}

void HelperProcesses::reap(const std::function<void(const Exit&)>& onExit) {
    // Only our own children, by pid: other parts of the program may have theirs.
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t done = waitpid(children_[i].pid, &status, WNOHANG);
        // Zero means still running, and an interrupted call is tried again at the next reap. Other
        // failures, such as ECHILD, drop the child with code -1.
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        Exit exit{children_[i].pid, children_[i].tag, 0};
        // A helper that exits with 3 reports 3; one ended by SIGKILL (9) reports 137.
        if (done > 0) exit.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else exit.code = -1;
        // Erased before the callback, which may call start() and so change children_. The index
        // stays put because the next child has moved into this slot.
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        if (onExit) onExit(exit);
    }
}

std::vector<pid_t> HelperProcesses::running() const {
    std::vector<pid_t> pids;
    for (const Child& c : children_) pids.push_back(c.pid);
    return pids;
}

std::optional<std::string> HelperProcesses::findProgram(const std::string& name) {
    auto executable = [](const std::string& path) {
        struct stat info {};
        // Directories can pass X_OK too, so the regular file test is needed.
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) return executable(name) ? std::optional(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        // With "/usr/bin:/bin" the first round leaves "/bin"; the second finds no colon and leaves
        // nothing, which ends the loop.
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + name;
        if (executable(candidate)) return candidate;
    }
    return std::nullopt;
}

} // namespace eng
