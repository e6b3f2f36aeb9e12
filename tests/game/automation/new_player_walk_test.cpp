// A new player's first walk through the game, played by the game itself from the shipped
// walk script (scripts/walks/new_player.txt) with a fresh data folder, the tutorial off
// and the bot playing the level: at each stop the script names, a run cut off there must
// report the expected main scene and open windows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/temp_folder.h"
#include "tools/level_report/child_process.h"

namespace game {
namespace {

// "# stop 4.5 scene=Level windows=p_back,p_levelInfor": after 4.5 s, that scene with
// those windows (bottom first; none after "windows=").
struct Stop {
    int line = 0;
    std::string seconds;
    std::string scene;
    std::vector<std::string> windows;
};

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

std::vector<Stop> readStops(const std::string& file) {
    std::vector<Stop> stops;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("# stop ", 0) != 0) continue;
        Stop stop;
        stop.line = number;
        const size_t sceneAt = line.find(" scene=");
        const size_t windowsAt = line.find(" windows=");
        if (sceneAt == std::string::npos || windowsAt == std::string::npos || windowsAt < sceneAt) {
            ADD_FAILURE() << file << ":" << number << ": a stop needs 'scene=' then 'windows='";
            continue;
        }
        stop.seconds = line.substr(7, sceneAt - 7);
        stop.scene = line.substr(sceneAt + 7, windowsAt - sceneAt - 7);
        stop.windows = splitList(line.substr(windowsAt + 9));
        stops.push_back(stop);
    }
    return stops;
}

TEST(NewPlayerWalkTest, EveryStopOfTheWalkShowsItsSceneAndWindows) {
    const std::string script = std::string(MJ_WALK_SCRIPTS) + "/new_player.txt";
    const std::vector<Stop> stops = readStops(script);
    ASSERT_GE(stops.size(), 8u) << script;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(script + ":" + std::to_string(stop.line));
        eng::test::TempFolder data;
        const tools::ChildExit exit = tools::runChild(
            {MJ_GAME_BINARY, "--headless", "--data-dir", data.path().string(), "--switch", "isShowGuide=false",
             "--autoplay", "--seed", "1", "--script", script, "--seconds", stop.seconds},
            {data / "report.json", data / "log.txt"}, 120.0);
        ASSERT_TRUE(exit.exitedWith(0)) << "exit " << exit.exitCode << " signal " << exit.signal << exit.error << "\n"
                                        << eng::test::readBytes(data / "log.txt");
        const nlohmann::json report = nlohmann::json::parse(eng::test::readBytes(data / "report.json"));
        EXPECT_EQ(report.at("scene").get<std::string>(), stop.scene);
        EXPECT_EQ(report.at("windows").get<std::vector<std::string>>(), stop.windows) << report.at("buttons").dump();
    }
}

} // namespace
} // namespace game
