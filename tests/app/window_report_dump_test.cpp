// The report a windowed run keeps rewriting for tools outside the game (--dump), from the
// game itself in a window of SDL's offscreen driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/common/temp_folder.h"
#include "tools/level_report/child_process.h"

namespace app {
namespace {

// Sets (or with null, removes) an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. old_ stays empty if the variable was not set, which the destructor needs to tell
    // that from an empty value. Only the pointer of name is kept, so it must outlive this object,
    // as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A window with no display, no sound and no desktop reminders, for a few frames.
class WindowRun : public ::testing::Test {
protected:
    // Declared first because runtime below takes its path. Destruction goes the other way: the
    // variables are restored before the folder is removed.
    eng::test::TempFolder folder;
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", folder.path().c_str()};
    ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", nullptr};

    tools::ChildExit run(const std::filesystem::path& dump) {
        // The data folder lies inside the temporary one, so no saved state passes from one test to
        // the next. The 450x800 given here is the size the first test expects in the report.
        return tools::runChild({MJ_GAME_BINARY, "--data-dir", (folder / "data").string(), "--switch",
                                "isShowGuide=false", "--window", "450x800", "--frames", "30", "--dump", dump.string()},
                               {folder / "out.txt", folder / "log.txt"}, 120.0);
    }
};

TEST_F(WindowRun, TheReportNamesTheWindowAndWhereEachButtonIsInIt) {
    const tools::ChildExit exit = run(folder / "report.json");
    // Fatal, because without a good exit there may be no report and the parse below would throw.
    // The log is printed to show why.
    ASSERT_TRUE(exit.exitedWith(0)) << exit.exitCode << exit.error << eng::test::readBytes(folder / "log.txt");
    const nlohmann::json report = nlohmann::json::parse(eng::test::readBytes(folder / "report.json"));
    EXPECT_EQ(report.at("scene"), "Menu");
    EXPECT_EQ(report.at("windows"), nlohmann::json::array());
    const nlohmann::json& window = report.at("window");
    EXPECT_EQ(window.at("width"), 450);
    EXPECT_EQ(window.at("height"), 800);
    std::vector<std::string> named;
    for (const nlohmann::json& button : report.at("buttonCentres")) {
        named.push_back(button.at("name").get<std::string>());
        // Strictly inside the window: a centre on the edge, at 0, 450 or 800, fails too.
        EXPECT_GT(button.at("x").get<int>(), 0) << button.dump();
        EXPECT_LT(button.at("x").get<int>(), 450) << button.dump();
        EXPECT_GT(button.at("y").get<int>(), 0) << button.dump();
        EXPECT_LT(button.at("y").get<int>(), 800) << button.dump();
    }
    // Compares the order as well as the names, so an index means the same button in both lists.
    EXPECT_EQ(named, report.at("buttons").get<std::vector<std::string>>());
    EXPECT_NE(std::find(named.begin(), named.end(), "b_play"), named.end()) << report.at("buttons").dump();
    // Looks for temporary files left beside the report; the iterator does not go down into the
    // data folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }
}

TEST_F(WindowRun, AReportThatCannotBeWrittenStopsTheRunNamingTheFile) {
    // The parent folder is never created, so the file cannot be opened, and the log has to carry
    // the system's reason along with the full path.
    const std::filesystem::path dump = folder / "no such folder" / "report.json";
    const tools::ChildExit exit = run(dump);
    EXPECT_TRUE(exit.exitedWith(1)) << exit.exitCode << " signal " << exit.signal;
    const std::string log = eng::test::readBytes(folder / "log.txt");
    // The searched text leaves its bracket open, so the log may add more after the system's
    // message.
    EXPECT_NE(log.find(dump.string() + ": cannot write the window's report (No such file or directory"),
              std::string::npos)
        << log;
}

} // namespace
} // namespace app
