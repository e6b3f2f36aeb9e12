/*
 * Turns each call, answer and event into one JSON object, writes it as a line of an append-only
 * file and keeps a copy in a bounded deque. The three public writers start from begin(), which
 * stamps time, frame and direction, add their own fields and end in append(), which alone writes
 * lines. A null file_ means memory only, whether no path was given, the open failed or a later
 * write did.
 */
#include "sdk/sdk_journal.h"

#include <system_error>

#include "engine/core/engine.h"

namespace sdk {

namespace fs = std::filesystem;

SdkJournal::SdkJournal(eng::Engine& engine, const fs::path& file) : engine_(engine) {
    if (file.empty()) return;
    std::error_code ec;
    // Rotation happens before the open and at no other time, so one run's lines stay in one file.
    // The limit is 8 << 20 = 8388608 bytes, and a file of exactly that size is still appended to.
    // If the rename fails, ec keeps it from throwing and the old file goes on growing.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) > kRotateBytes) {
        fs::path previous = file;
        previous += ".prev";
        fs::rename(file, previous, ec);
    }
    // "a" keeps the lines of earlier runs; "e" closes the descriptor on exec, so child programs do
    // not inherit it.
    file_ = std::fopen(file.c_str(), "ae");
    if (!file_) engine_.log().warning("the SDK journal " + file.string() + " cannot be opened; it is kept in memory only");
}

SdkJournal::~SdkJournal() {
    if (file_) std::fclose(file_);
}

nlohmann::ordered_json SdkJournal::argToJson(const eng::NativeArg& arg) {
    return std::visit([](const auto& value) { return nlohmann::ordered_json(value); }, arg);
}

nlohmann::ordered_json SdkJournal::begin(std::string_view direction) const {
    nlohmann::ordered_json line;
    line["time"] = engine_.clock().now().toText();
    line["frame"] = engine_.time().frameCount;
    line["direction"] = direction;
    return line;
}

void SdkJournal::call(std::string_view method, const eng::NativeArgs& args, nlohmann::ordered_json extra) {
    nlohmann::ordered_json line = begin("call");
    line["method"] = method;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const eng::NativeArg& arg : args) list.push_back(argToJson(arg));
    line["args"] = std::move(list);
    append(std::move(line), std::move(extra));
}

void SdkJournal::answer(std::string_view object, std::string_view method, const std::optional<std::string>& text,
                        nlohmann::ordered_json extra) {
    nlohmann::ordered_json line = begin("answer");
    line["method"] = method;
    line["object"] = object;
    // An absent text becomes JSON null, which keeps it apart from an empty one.
    line["text"] = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
    append(std::move(line), std::move(extra));
}

void SdkJournal::event(std::string_view what, nlohmann::ordered_json extra) {
    nlohmann::ordered_json line = begin("event");
    line["event"] = what;
    append(std::move(line), std::move(extra));
}

void SdkJournal::append(nlohmann::ordered_json line, nlohmann::ordered_json extra) {
    // The default extra is null, not an object, and adds nothing. A key that line already has is
    // overwritten.
    if (extra.is_object()) {
        for (auto& [key, value] : extra.items()) line[key] = value;
    }
    // Texts from the game may hold anything: invalid UTF-8 is replaced, here and in the
    // kept line, so that no later dump of the report can fail on it.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (file_) {
        // Flushed line by line, so what was journalled before a crash has already left the
        // process. The first failure closes the file for the rest of the run.
        if (std::fprintf(file_, "%s\n", text.c_str()) < 0 || std::fflush(file_) != 0) {
            engine_.log().warning("the SDK journal cannot be written any more; it is kept in memory only");
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    if (lines_.size() == kKeptLines) lines_.pop_front(); // a long session must not grow without end
    lines_.push_back(nlohmann::ordered_json::parse(text));
}

} // namespace sdk
