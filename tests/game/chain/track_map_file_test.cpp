#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/chain/curve_creator.h"
#include "game/chain/track_map_file.h"
#include "tests/common/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const char* kGoodTrack =
    R"({"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0],[3,0]], "samples": [[0,0],[0.1,0],[0.2,0]]})";

std::string mapWith(const std::string& tracks, const std::string& rest = R"(, "turretBase": [0, -1])") {
    return R"({"name": "test", "tracks": [)" + tracks + "]" + rest + "}";
}

std::string expectError(const std::string& text) {
    try {
        TrackMapFile::parse(text, "/maps/broken.json");
    } catch (const MapError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << text;
    return {};
}

TEST(TrackMapFileTest, ABrokenMapIsReportedWithItsNameAndTheFault) {
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"not JSON", "{\"tracks\": [", "is not valid JSON"},
        {"not an object", "[]", "is not a map"},
        {"no tracks", R"({"turretBase": [0, 0]})", "has no \"tracks\" list"},
        {"no track at all", mapWith(""), "has 0 tracks; a map has 1 or 2"},
        {"three tracks", mapWith(std::string(kGoodTrack) + "," + kGoodTrack + "," + kGoodTrack), "has 3 tracks"},
        {"three control points",
         mapWith(R"({"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0]], "samples": [[0,0],[0.1,0]]})"),
         "track 1 has 3 control points; a track needs at least 4"},
        {"half a segment",
         mapWith(R"({"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0],[3,0],[4,0]], "samples": [[0,0],[0.1,0]]})"),
         "no whole number of segments"},
        {"not baked", mapWith(R"({"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0],[3,0]]})"),
         "track 1 has no baked samples"},
        {"one sample", mapWith(R"({"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0],[3,0]], "samples": [[0,0]]})"),
         "track 1 has no baked samples"},
        {"second track broken", mapWith(std::string(kGoodTrack) + R"(, {"interval": 0.1, "controlPoints": []})"),
         "track 2 has 0 control points"},
        {"spacing too fine",
         mapWith(R"({"interval": 0.05, "controlPoints": [[0,0],[1,0],[2,0],[3,0]], "samples": [[0,0],[0.1,0]]})"),
         "below the least of 0.1"},
        {"no spacing", mapWith(R"({"controlPoints": [[0,0],[1,0],[2,0],[3,0]], "samples": [[0,0],[0.1,0]]})"),
         "track 1 has no \"interval\""},
        {"a point that is no point",
         mapWith(R"({"interval": 0.1, "controlPoints": [[0,0],["a",0],[2,0],[3,0]], "samples": [[0,0],[0.1,0]]})"),
         "controlPoints 2 holds something that is not a number"},
        {"no turret base", mapWith(kGoodTrack, ""), "has no \"turretBase\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string message = expectError(k.text);
        EXPECT_EQ(message.rfind("/maps/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(k.fault), std::string::npos) << message;
    }
}

TEST(TrackMapFileTest, AGoodMapIsRead) {
    TrackMap map = TrackMapFile::parse(
        mapWith(std::string(kGoodTrack) + R"(, {"interval": 0.2, "controlPoints": [[0,0,1],[1,0,1],[2,0,1],[3,0,1]],
            "samples": [[0,0,1],[0.2,0,1]], "hole": [5, 6]})",
                R"(, "turretBase": [0.5, -1], "baseSpots": [[1, 2], [3, 4]], "background": "art/bg", "zones": [])"),
        "good.json");
    EXPECT_EQ(map.name, "test");
    EXPECT_EQ(map.background, "art/bg");
    ASSERT_EQ(map.tracks.size(), 2u);
    EXPECT_EQ(map.tracks[0].samples.size(), 3u);
    EXPECT_EQ(map.tracks[0].hole, (eng::Vec2{0.2f, 0.f})); // the last sample unless placed
    EXPECT_EQ(map.tracks[1].hole, (eng::Vec2{5.f, 6.f}));
    EXPECT_EQ(map.tracks[1].controlPoints[0].z, 1.f);
    EXPECT_EQ(map.turretBase, (eng::Vec2{0.5f, -1.f}));
    EXPECT_EQ(map.baseSpots.size(), 2u);
}

TEST(TrackMapFileTest, LoadingNamesTheFileItRead) {
    eng::test::TempFolder temp;
    const fs::path folder = temp.path();
    fs::create_directories(folder / "levels");
    eng::test::writeBytes(folder / "levels" / "broken.json", "{ nope");
    eng::AssetRoot root(folder);
    for (const char* name : {"broken", "missing"}) {
        SCOPED_TRACE(name);
        try {
            TrackMapFile::load(root, name);
            ADD_FAILURE() << "no error";
        } catch (const MapError& e) {
            EXPECT_NE(std::string(e.what()).find((folder / "levels" / (std::string(name) + ".json")).string()),
                      std::string::npos)
                << e.what();
        }
    }
}

// The shipped maps: playable, baked by the game's own baking, and laid out for the
// portrait screen (camera size 7: about 3.9 either side and 7 up and down).
TEST(TrackMapFileTest, ShippedMapsAreBakedAndFitTheScreen) {
    for (int id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        TrackMap map = TrackMapFile::load("map_" + std::to_string(id));
        EXPECT_EQ(map.tracks.size(), id == 5 ? 2u : 1u);
        EXPECT_LE(std::fabs(map.turretBase.x), 3.9f);
        EXPECT_LE(std::fabs(map.turretBase.y), 7.f);
        for (const TrackMapTrack& track : map.tracks) {
            EXPECT_EQ(track.interval, 0.1f);
            EXPECT_LE(std::fabs(track.hole.x), 3.3f);
            EXPECT_LE(std::fabs(track.hole.y), 5.6f);
            CurveCreator rebake;
            rebake.EvoPoint = track.controlPoints;
            rebake.CalculateLength(track.interval, eng::Affine2{});
            ASSERT_EQ(rebake.SetOfPoints.size(), track.samples.size());
            for (size_t i = 0; i < track.samples.size(); ++i) {
                ASSERT_NEAR(rebake.SetOfPoints[i].x, track.samples[i].x, 1e-4f) << "sample " << i;
                ASSERT_NEAR(rebake.SetOfPoints[i].y, track.samples[i].y, 1e-4f) << "sample " << i;
            }
            // The track enters from off screen but the rest of it is in view, clear of the bars.
            int inView = 0;
            for (const eng::Vec3& p : track.samples) inView += std::fabs(p.x) <= 3.9f && std::fabs(p.y) <= 5.7f;
            EXPECT_GT(float(inView), 0.75f * float(track.samples.size()));
        }
    }
}

} // namespace
} // namespace game
