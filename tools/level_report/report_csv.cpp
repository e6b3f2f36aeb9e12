/*
 * Builds the report's table as one string, a header and a line per run that has a result, and
 * writes text to disk through a temporary file. reportCsv pairs runs and results by index and
 * passes labels, maps and notes through csvField.
 */
#include "tools/level_report/report_csv.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tools {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled, and line breaks become spaces so that each run
        // stays on one line.
        if (c == '"') quoted += '"';
        quoted += c == '\n' || c == '\r' ? ' ' : c;
    }
    return quoted + "\"";
}

std::string reportCsv(const std::vector<LevelRun>& runs, const std::vector<RunResult>& results) {
    std::string text = "level,map,kind,seed,outcome,shots,seconds,score,stars,note\n";
    for (size_t i = 0; i < runs.size() && i < results.size(); ++i) {
        const LevelRun& run = runs[i];
        const RunResult& r = results[i];
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", r.seconds);
        text += csvField(run.label()) + "," + csvField(run.map) + "," + run.kind + "," + std::to_string(run.seed) +
                "," + r.outcome + "," + std::to_string(r.shots) + "," + seconds + "," + std::to_string(r.score) +
                "," + std::to_string(r.stars) + "," + csvField(r.note) + "\n";
    }
    return text;
}

void writeTextFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes what is still buffered, so a full disk shows up in the check below,
        // before the rename can replace the old report.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    // The temporary file lies beside the target, which keeps the rename within one folder.
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
}

} // namespace tools
