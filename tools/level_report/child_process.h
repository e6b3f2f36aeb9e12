// One run of another program for the level report: started without a shell, its output
// sent to files, and waited for up to a deadline of real time, after which it is killed,
// so a game that hangs costs its run and never the whole report.
//
//   ChildExit exit = runChild({"/path/game", "--headless"}, {.stdoutFile = "out.txt"}, 120.0);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct ChildFiles {
    std::filesystem::path stdoutFile; // empty: /dev/null
    std::filesystem::path stderrFile; // empty: /dev/null
};

struct ChildExit {
    bool started = false;  // false: the program could not be started (see `error`)
    bool timedOut = false; // killed at the deadline
    int exitCode = -1;     // when it exited by itself
    int signal = 0;        // the signal that ended it (SIGKILL after a time-out)
    std::string error;

    bool exitedWith(int code) const { return started && !timedOut && signal == 0 && exitCode == code; }
};

// Runs `argv` (argv[0] a path to the program) and waits at most `deadlineSeconds` of
// real time for it to end.
ChildExit runChild(const std::vector<std::string>& argv, const ChildFiles& files, double deadlineSeconds);

} // namespace tools
