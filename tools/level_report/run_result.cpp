/*
 * Turns a child's exit, its report and its log into one RunResult. readRunFiles loads the two
 * files and hands their text to readRunResult, which looks at how the process ended first and
 * parses the report only after a normal exit with code 0. For a crash or a failing exit code,
 * withLog adds the line of the log that reasonLine picks.
 */
#include "tools/level_report/run_result.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace tools {

namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Why a run stopped: the log's last line that is neither the game's routine news ("[Log]",
// such as the reminders it schedules on the way out) nor a frame of a backtrace.
std::string reasonLine(std::string_view log) {
    // The last non-empty line is kept in case every line turns out to be news or a backtrace
    // frame.
    std::string_view fallback;
    while (!log.empty()) {
        // Lines are cut off from the end. For "a\nb\n" the first cut leaves an empty line, which
        // is passed over, then come "b" and "a".
        const size_t cut = log.find_last_of('\n', log.size() - 1);
        std::string_view line = cut == std::string_view::npos ? log : log.substr(cut + 1);
        log = cut == std::string_view::npos ? std::string_view() : log.substr(0, cut);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.empty()) continue;
        if (fallback.empty()) fallback = line;
        if (line.find(" [Log] ") != std::string_view::npos || line.find(" [0x") != std::string_view::npos) continue;
        return std::string(line.substr(0, 200));
    }
    return std::string(fallback.substr(0, 200));
}

std::string withLog(std::string note, std::string_view log) {
    const std::string last = reasonLine(log);
    return last.empty() ? note : note + ": " + last;
}

} // namespace

RunResult readRunResult(const ChildExit& exit, std::string_view reportText, std::string_view logText) {
    RunResult result;
    if (!exit.started) {
        result.outcome = "error";
        result.note = exit.error;
        return result;
    }
    // Tested before the signal and the exit code, so a run past its deadline is a hang however the
    // process ended.
    if (exit.timedOut) {
        result.outcome = "hang";
        result.note = "killed at the deadline";
        return result;
    }
    if (exit.signal != 0) {
        result.outcome = "crash";
        result.note = withLog("ended by signal " + std::to_string(exit.signal) + " (" + strsignal(exit.signal) + ")",
                              logText);
        return result;
    }
    if (exit.exitCode != 0) {
        result.outcome = "error";
        result.note = withLog("exit code " + std::to_string(exit.exitCode), logText);
        return result;
    }
    // An empty report, as from a missing file, fails to parse and becomes an error here, even
    // though the game exited with 0.
    try {
        const nlohmann::json report = nlohmann::json::parse(reportText);
        result.outcome = report.at("outcome").get<std::string>();
        result.shots = report.at("shots").get<int>();
        result.seconds = report.at("seconds").get<double>();
        result.score = report.at("score").get<int>();
        result.stars = report.at("stars").get<int>();
    } catch (const nlohmann::json::exception& e) {
        // Fields read before the failure are dropped: a report with an outcome of "win" but no
        // shots must not count as a win.
        result = RunResult{};
        result.outcome = "error";
        result.note = std::string("the game's report cannot be read: ") + e.what();
    }
    return result;
}

RunResult readRunFiles(const ChildExit& exit, const std::filesystem::path& reportFile,
                       const std::filesystem::path& logFile) {
    const std::string report = readText(reportFile);
    const std::string log = readText(logFile);
    return readRunResult(exit, std::string_view(report), std::string_view(log));
}

} // namespace tools
