/*
 * Starts a program with posix_spawn, polls it until it ends or the deadline passes, and reports
 * how it ended. Redirections are recorded in SpawnActions before the start and carried out in the
 * child. Once started, the child is normally reaped on both ways out, by the polling loop or after
 * the kill, and readStatus turns its wait status into the result.
 */
#include "tools/level_report/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace tools {

namespace {

// posix_spawn's file actions, released however the start ends.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    // A copy would destroy the same file actions twice.
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    // Only records the open, which happens in the child; an existing file is emptied then.
    int redirect(int fd, const std::filesystem::path& file) {
        const std::string path = file.empty() ? std::string("/dev/null") : file.string();
        return posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

void readStatus(int status, ChildExit& exit) {
    if (WIFEXITED(status)) exit.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
}

} // namespace

ChildExit runChild(const std::vector<std::string>& argv, const ChildFiles& files, double deadlineSeconds) {
    ChildExit exit;
    if (argv.empty()) {
        exit.error = "no program to run";
        return exit;
    }
    SpawnActions actions;
    if (actions.redirect(STDIN_FILENO, "/dev/null") != 0 || actions.redirect(STDOUT_FILENO, files.stdoutFile) != 0 ||
        actions.redirect(STDERR_FILENO, files.stderrFile) != 0) {
        exit.error = "cannot set up the output files of " + argv[0];
        return exit;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number instead of setting errno, and does not search PATH.
    const int failed = posix_spawn(&pid, argv[0].c_str(), actions.get(), nullptr, args.data(), environ);
    if (failed != 0) {
        exit.error = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return exit;
    }
    exit.started = true;

    // A run takes seconds, so looking ten times a second costs nothing worth a signal handler.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(deadlineSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            readStatus(status, exit);
            return exit;
        }
        // An interrupted wait is no loss: it falls through to the deadline check and is tried
        // again.
        if (done < 0 && errno != EINTR) {
            exit.error = std::string("lost track of ") + argv[0] + ": " + std::strerror(errno);
            return exit;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The child may end just before the kill. Its pid stays reserved until the blocking wait below
    // reaps it, so the signal cannot hit another process.
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    exit.timedOut = true;
    readStatus(status, exit);
    return exit;
}

} // namespace tools
