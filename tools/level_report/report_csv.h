// The level report's table: one line per run (level, map, kind, seed, outcome, shots,
// seconds, score, stars and a note on a run that failed), in the plan's order.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/level_report/level_runs.h"
#include "tools/level_report/run_result.h"

namespace tools {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(std::string_view text);

std::string reportCsv(const std::vector<LevelRun>& runs, const std::vector<RunResult>& results);

// Written to a temporary file and renamed, so a report read while it runs is never half
// written; throws std::runtime_error naming the file.
void writeTextFile(const std::filesystem::path& file, const std::string& text);

} // namespace tools
