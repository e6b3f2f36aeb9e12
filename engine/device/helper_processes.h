// Small helper programs started in the background: an argument vector handed to the
// program itself (no shell, so no text is ever parsed as a command line), stdin and
// output on /dev/null, and exits collected without ever waiting for one.
//
//   HelperProcesses helpers;
//   helpers.start({"/usr/bin/systemctl", "--user", "stop", "a.timer"});
//   helpers.reap([](const HelperProcesses::Exit& e) { ... });   // once a frame
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class HelperProcesses {
public:
    struct Exit {
        pid_t pid = 0;
        int tag = 0;      // what start() was given
        int code = 0;     // the exit status, 128 + the signal that ended it, or -1: collected elsewhere, unknown
    };

    HelperProcesses() = default;
    // Helpers still running are left to finish on their own: they may be completing
    // something the app asked for on its way out.
    ~HelperProcesses() = default;
    HelperProcesses(const HelperProcesses&) = delete;
    HelperProcesses& operator=(const HelperProcesses&) = delete;

    // argv[0] is the program's path. Returns the child's pid, or nullopt with the reason
    // in `error` when it could not be started.
    std::optional<pid_t> start(const std::vector<std::string>& argv, int tag = 0, std::string* error = nullptr);

    // Collects the helpers that have ended (never blocks) and reports each once.
    void reap(const std::function<void(const Exit&)>& onExit);

    // Pids of helpers not yet seen to end.
    std::vector<pid_t> running() const;

    // The program's path: `name` itself when it holds a '/', else the first executable
    // file of that name on PATH; nullopt when there is none.
    static std::optional<std::string> findProgram(const std::string& name);

private:
    struct Child {
        pid_t pid;
        int tag;
    };
    std::vector<Child> children_;
};

} // namespace eng
