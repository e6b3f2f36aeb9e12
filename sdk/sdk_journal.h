// The desktop SDK's journal: every call the game makes into the SDK and every answer it
// gets back, one JSON object per line appended to a file in the data folder, so that
// analytics, ads and purchases can be inspected after a run. The lines of this run are
// also kept in memory for reports.
//
//   {"time":"2026-01-01 10:00:00.000","frame":12,"direction":"call","method":"FirebaseTrackEvent","args":["LaunchGame"]}
//   {"time":"...","frame":42,"direction":"answer","method":"onFinishWatchVideo","object":"VornPlatform","text":null}
//
// Directions: "call" (game to SDK; "result" for a query, "error" for a refused call),
// "answer" (SDK to game) and "event" (what happened in between: a video closed early, a
// store sheet cancelled, a damaged file put aside).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/native_bridge.h"

namespace eng {
class Engine;
}

namespace sdk {

class SdkJournal {
public:
    // A file past this size is kept beside the new one as "<file>.prev" at start.
    static constexpr std::uintmax_t kRotateBytes = 8u << 20;

    // Appends to `file` (null path: memory only). A file that cannot be opened is logged
    // and the journal keeps to memory.
    SdkJournal(eng::Engine& engine, const std::filesystem::path& file);
    ~SdkJournal();
    SdkJournal(const SdkJournal&) = delete;
    SdkJournal& operator=(const SdkJournal&) = delete;

    // Each writes one line at once; the fields of `extra` (a result, an error, a note)
    // are added to it.
    void call(std::string_view method, const eng::NativeArgs& args, nlohmann::ordered_json extra = {});
    void answer(std::string_view object, std::string_view method, const std::optional<std::string>& text,
                nlohmann::ordered_json extra = {});
    void event(std::string_view what, nlohmann::ordered_json extra = {});

    // The newest lines of this run kept in memory, for the run's report; the file has all.
    static constexpr size_t kKeptLines = 5000;

    // This run's lines (the newest kKeptLines of them), oldest first.
    const std::deque<nlohmann::ordered_json>& lines() const { return lines_; }
    bool writesFile() const { return file_ != nullptr; }

    // A boxed argument as JSON: text, true/false, an integer or a number.
    static nlohmann::ordered_json argToJson(const eng::NativeArg& arg);

private:
    nlohmann::ordered_json begin(std::string_view direction) const;
    void append(nlohmann::ordered_json line, nlohmann::ordered_json extra);

    eng::Engine& engine_;
    std::FILE* file_ = nullptr;
    std::deque<nlohmann::ordered_json> lines_;
};

} // namespace sdk
