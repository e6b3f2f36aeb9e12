// The report's table: one line per run under its header, notes quoted as CSV wants.
#include <gtest/gtest.h>

#include "tests/common/temp_folder.h"
#include "tools/level_report/report_csv.h"

namespace tools {
namespace {

TEST(ReportCsv, QuotesOnlyWhatNeedsIt) {
    // A comma, a quote or a line break brings the quotes, while a space alone does not. Inner
    // quotes are doubled, and a line break becomes a space inside the quoted field, so a note
    // cannot split its run over two lines.
    const std::pair<const char*, const char*> cases[] = {
        {"map_3", "map_3"},
        {"EndlessLevel 2", "EndlessLevel 2"},
        {"exit code 1: a, b", "\"exit code 1: a, b\""},
        {"says \"no\"", "\"says \"\"no\"\"\""},
        {"two\nlines", "\"two lines\""},
        {"", ""},
    };
    for (const auto& [text, field] : cases) EXPECT_EQ(csvField(text), field) << text;
}

TEST(ReportCsv, OneLinePerRunUnderTheHeader) {
    const std::vector<LevelRun> runs{{"Level 7", 7, false, "map_2", "slide", 3},
                                     {"EndlessLevel 1", 1, true, "map_1", "endless", 1}};
    std::vector<RunResult> results(2);
    results[0] = {"win", 41, 95.25, 1320, 2, ""};
    results[1] = {"crash", 0, 0.0, 0, 0, "ended by signal 11 (Segmentation fault): at frame 9, in the mover"};
    // A chapter level shows its bare number and an endless scene its full name. Seconds have two
    // decimals, so 0.0 prints as 0.00, and an empty note still leaves its comma, keeping ten
    // columns in each line.
    EXPECT_EQ(reportCsv(runs, results),
              "level,map,kind,seed,outcome,shots,seconds,score,stars,note\n"
              "7,map_2,slide,3,win,41,95.25,1320,2,\n"
              "EndlessLevel 1,map_1,endless,1,crash,0,0.00,0,0,"
              "\"ended by signal 11 (Segmentation fault): at frame 9, in the mover\"\n");
}

TEST(ReportCsv, WritesTheWholeFileOrSaysWhich) {
    eng::test::TempFolder folder;
    writeTextFile(folder / "report.csv", "a,b\n");
    EXPECT_EQ(eng::test::readBytes(folder / "report.csv"), "a,b\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "report.csv.part"));
    try {
        // The parent folder does not exist: the write must throw with the path in its message, not
        // create the folder or fail silently.
        writeTextFile(folder / "missing" / "report.csv", "a\n");
        FAIL() << "wrote into a folder that is not there";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing/report.csv"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace tools
