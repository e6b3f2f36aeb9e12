/*
 * Checks how map JSON is turned into a TrackMap and which maps are refused. Small helpers paste
 * tracks and zones into a complete map text, so a case can vary one part of it; the refusal tests
 * pass that text to the parser and look for the file name and a piece of the fault in the message
 * it throws. The loading tests write files into a temporary folder to see the path reported. Two
 * last tests read the maps in the assets folder instead, bake their curves again and measure their
 * zones against the track samples and the screen edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/texture_cache.h"
#include "game/chain/curve_creator.h"
#include "game/chain/track_map_file.h"
#include "game/scenes/level_zones.h"
#include "tests/common/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const char* kGoodTrack =
    R"({"interval": 0.1, "controlPoints": [[0,0],[1,0],[2,0],[3,0]], "samples": [[0,0],[0.1,0],[0.2,0]]})";

// Pastes raw JSON without checking it. `tracks` lands between the list's brackets, so two tracks
// need a comma between them, and "" gives an empty list. `rest` follows the closing bracket
// directly and must therefore bring its own leading comma; passing "" drops the turret base.
// `kind` is put in quotes, so a case with a missing or non-text kind has to write out its whole
// map.
std::string mapWith(const std::string& tracks, const std::string& rest = R"(, "turretBase": [0, -1])",
                    const std::string& kind = "aim") {
    return R"({"name": "test", "kind": ")" + kind + R"(", "tracks": [)" + tracks + "]" + rest + "}";
}

// Returns the message of the MapError that parsing must throw. The path is just a label for the
// message, since the text is passed in directly. Text that parses without a throw is recorded as a
// failure, and the empty string then returned fails the caller's prefix check as well. An
// exception of another type is not caught here and fails the test.
std::string expectError(const std::string& text) {
    try {
        TrackMapFile::parse(text, "/maps/broken.json");
    } catch (const MapError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << text;
    return {};
}

// The texts also pin which fault is reported when there are several: the broken second track has
// neither control points nor samples, and the control points are named. Five control points pass
// the minimum of four but still do not divide into whole segments. Tracks and points are counted
// from 1 in the messages.
TEST(TrackMapFileTest, ABrokenMapIsReportedWithItsNameAndTheFault) {
    const struct {
        const char* what;
        std::string text;
        // A fragment to be found somewhere in the message, not the whole of it, so the wording
        // around it may change.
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
        // With a start position of 0, rfind can match at the very beginning and nowhere else, so
        // this demands that the message opens with the file name.
        EXPECT_EQ(message.rfind("/maps/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(k.fault), std::string::npos) << message;
    }
}

// A map declares what it is shaped for; the kind must match its tracks.
TEST(TrackMapFileTest, AMapDeclaresAKindThatMatchesItsTracks) {
    // Both tracks are valid, so the slide map can be refused for their number alone.
    const std::string two = std::string(kGoodTrack) + "," + kGoodTrack;
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"no kind", R"({"tracks": [)" + std::string(kGoodTrack) + R"(], "turretBase": [0, 0]})", "has no \"kind\""},
        {"a kind that is no text", R"({"kind": 2, "tracks": [)" + std::string(kGoodTrack) + R"(], "turretBase": [0, 0]})",
         "has no \"kind\" (one of aim, slide, boss, twin)"},
        {"an unknown kind", mapWith(kGoodTrack, R"(, "turretBase": [0, -1])", "maze"), "kind \"maze\" is none of"},
        {"a twin map of one track", mapWith(kGoodTrack, R"(, "turretBase": [0, -1])", "twin"),
         "a map of kind \"twin\" has 2 tracks, this one 1"},
        {"a slide map of two tracks", mapWith(two, R"(, "turretBase": [0, -1])", "slide"),
         "a map of kind \"slide\" has 1 track, this one 2"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string message = expectError(k.text);
        EXPECT_EQ(message.rfind("/maps/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(k.fault), std::string::npos) << message;
    }
    // The kinds that take one track must come back under the same name after parsing. Twin is left
    // out because it needs two tracks; the good-map test reads one.
    for (const char* kind : {"aim", "slide", "boss"}) {
        const TrackMap map = TrackMapFile::parse(mapWith(kGoodTrack, R"(, "turretBase": [0, -1])", kind), "ok.json");
        EXPECT_EQ(TrackMapFile::kindName(map.kind), kind);
    }
}

// The kind alone is read for checking a table; a map that is missing is named.
TEST(TrackMapFileTest, LoadingTheKindNamesTheFile) {
    eng::test::TempFolder temp;
    fs::create_directories(temp.path() / "levels");
    // This map has no turret base, which a full parse refuses. That loadKind still returns its
    // kind shows that it does not demand the rest of the map.
    eng::test::writeBytes(temp.path() / "levels" / "map_1.json", mapWith(kGoodTrack, "", "boss"));
    eng::AssetRoot root(temp.path());
    EXPECT_EQ(TrackMapFile::loadKind(root, "map_1"), MapKind::Boss);
    // map_2 was never written, so the error has to carry the full path that was tried, folder
    // included.
    try {
        TrackMapFile::loadKind(root, "map_2");
        ADD_FAILURE() << "no error";
    } catch (const MapError& e) {
        EXPECT_NE(std::string(e.what()).find((temp.path() / "levels" / "map_2.json").string()), std::string::npos)
            << e.what();
    }
}

// Two tracks give zones something to refer to: track numbers 1 and 2 are valid, 0 and 3 are not.
// The kind must be twin, or the map would be refused for its track count before a zone fault could
// show.
std::string mapWithZones(const std::string& zones) {
    return mapWith(std::string(kGoodTrack) + "," + kGoodTrack, R"(, "turretBase": [0, -1], "zones": )" + zones, "twin");
}

// Zones are counted from 1 too; the last case puts a sound end zone first so that the error must
// name zone 2. No shape and two shapes give the same fault. In the polygon that is not convex, the
// corner (1, 0.2) is a dent: the outline turns left at the other three corners and right there.
TEST(TrackMapFileTest, ABrokenZoneIsReportedWithItsNumberAndTheFault) {
    const struct {
        const char* zones;
        const char* fault;
    } cases[] = {
        {R"({})", "\"zones\" is not a list"},
        {R"([3])", "zone 1 is not an object"},
        {R"([{"box": {"centre": [0, 0], "size": [1, 1]}}])", "zone 1 has no \"kind\" (one of readyUp, readyDown"},
        {R"([{"kind": "tunnel"}])", "zone 1: kind \"tunnel\" is none of"},
        {R"([{"kind": "bridge"}])", "zone 1 (bridge) needs exactly one shape"},
        {R"([{"kind": "hide", "box": {"centre": [0, 0], "size": [1, 1]}, "circle": {"centre": [0, 0], "radius": 1}}])",
         "zone 1 (hide) needs exactly one shape"},
        {R"([{"kind": "hide", "box": {"centre": [0, 0]}}])", "zone 1 (hide): box has no \"size\""},
        {R"([{"kind": "hide", "box": {"size": [1, 1]}}])", "zone 1 (hide): box has no \"centre\""},
        {R"([{"kind": "hide", "box": {"centre": [0, 0], "size": [1, 0]}}])", "box: size must be above 0"},
        {R"([{"kind": "hide", "box": {"centre": [0, 0], "size": [1, 1], "angle": "up"}}])",
         "box has no number \"angle\""},
        {R"([{"kind": "hide", "circle": {"centre": [0, 0], "radius": -1}}])", "circle: radius must be above 0"},
        {R"([{"kind": "hide", "polygon": [[0, 0], [1, 0]]}])", "zone 1 (hide): polygon collider: 2 corners given"},
        {R"([{"kind": "hide", "polygon": [[0, 0], [2, 0], [1, 0.2], [1, 2]]}])", "not convex"},
        {R"([{"kind": "hide", "destroy": 1, "circle": {"centre": [0, 0], "radius": 1}}])",
         "\"destroy\" is not true or false"},
        {R"([{"kind": "crossing", "circle": {"centre": [0, 0], "radius": 1}}])",
         "zone 1 (crossing) names neither the track \"under\" nor the one \"above\""},
        {R"([{"kind": "crossing", "under": 3, "circle": {"centre": [0, 0], "radius": 1}}])",
         "\"under\" must name a track of this map, 1 to 2"},
        {R"([{"kind": "crossing", "under": 2, "above": 2, "circle": {"centre": [0, 0], "radius": 1}}])",
         "cannot run under and over itself"},
        {R"([{"kind": "end", "radius": 0.2}])", "zone 1 (end) has no \"track\""},
        {R"([{"kind": "end", "track": 0, "radius": 0.2}])", "\"track\" must name a track of this map"},
        {R"([{"kind": "end", "track": 1}])", "zone 1 (end) has no number \"radius\""},
        {R"([{"kind": "end", "track": 1, "radius": 0.2}, {"kind": "bridge", "box": {"centre": [0, 0], "size": [1, 1]},
             "art": {"size": [1, 1]}}])",
         "zone 2 (bridge): art needs a \"sprite\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.zones);
        const std::string message = expectError(mapWithZones(k.zones));
        EXPECT_EQ(message.rfind("/maps/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(k.fault), std::string::npos) << message;
    }
}

// Numbers and shapes the game cannot play are refused, not left to hang or overflow.
TEST(TrackMapFileTest, AMapOutsideWhatTheGameCanPlayIsRefused) {
    // Valid and shared by the tracks built below, so that a refusal comes from the interval, the
    // samples or the hole.
    const char* points = R"("controlPoints": [[0,0],[1,0],[2,0],[3,0]])";
    // Takes the numbers as text, because values such as 1e400 must reach the parser as written and
    // would not survive as a C++ double. `rest` needs its own leading comma.
    auto track = [&](const std::string& interval, const std::string& samples, const std::string& rest = "") {
        return "{\"interval\": " + interval + ", " + points + ", \"samples\": " + samples + rest + "}";
    };
    // The large numbers sit on both sides of the type limits. 1e400 overflows a double and is
    // refused as JSON; 1e300 and 1e39 fit a double but not a float, whose largest value is about
    // 3.4e38, so that interval turns into inf. Spacing is bounded both ways: 0.7 is wider than a
    // ball, the step from 0.1 to 5 is a jump of 4.9, and two equal samples are 0 apart.
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"a number too large for a double", mapWith(track("1e400", "[[0,0],[0.1,0]]")), "is not valid JSON"},
        {"a point too large to place", mapWith(kGoodTrack, R"(, "turretBase": [1e300, -1])"),
         "turretBase holds a number too large"},
        {"a hole too large to place", mapWith(track("0.1", "[[0,0],[0.1,0]]", R"(, "hole": [0, 1e39])")),
         "track 1: hole holds a number too large"},
        {"a spacing too large for a float", mapWith(track("1e300", "[[0,0],[0.1,0]]")), "interval inf is above a ball's width"},
        {"samples further apart than a ball", mapWith(track("0.7", "[[0,0],[0.7,0]]")),
         "interval 0.700000 is above a ball's width"},
        {"a sample jump", mapWith(track("0.1", "[[0,0],[0.1,0],[5,0]]")), "samples 2 and 3 are 4.900000 apart"},
        {"a track of no length", mapWith(track("0.1", "[[1,1],[1,1]]")), "samples 1 and 2 are 0.000000 apart"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string message = expectError(k.text);
        EXPECT_EQ(message.rfind("/maps/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(k.fault), std::string::npos) << message;
        // The message must stay on a single line, including the one for a number that the JSON
        // reading itself turns down.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// The huge track numbers catch a narrowing before the range check. 4294967297 is 2^32 + 1 and
// would become a valid 1 if cut to 32 bits, 4294967298 would become 2, and 18446744073709551615
// would become -1 as a signed 64-bit value. A radius of 1e30 still fits a float and fails on size,
// while 1e39 fails on the conversion.
TEST(TrackMapFileTest, AZoneOutsideWhatTheGameCanPlayIsRefused) {
    const struct {
        const char* zones;
        const char* fault;
    } cases[] = {
        {R"([{"kind": "hide", "circle": {"centre": [0, 0], "radius": 15}}])", "circle: radius is larger than the screen"},
        {R"([{"kind": "end", "track": 1, "radius": 1e30}])", "zone 1 (end): radius is larger than the screen"},
        {R"([{"kind": "hide", "circle": {"centre": [0, 0], "radius": 1e39}}])", "\"radius\" is too large"},
        {R"([{"kind": "end", "track": 4294967297, "radius": 1}])", "\"track\" must name a track of this map, 1 to 2"},
        {R"([{"kind": "end", "track": 18446744073709551615, "radius": 1}])", "\"track\" must name a track"},
        {R"([{"kind": "crossing", "box": {"centre": [0, 0], "size": [1, 1]}, "under": 4294967298}])",
         "\"under\" must name a track"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.zones);
        const std::string message = expectError(mapWithZones(k.zones));
        EXPECT_EQ(message.rfind("/maps/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(k.fault), std::string::npos) << message;
    }
}

TEST(TrackMapFileTest, ZonesAreReadWithTheirShapesTracksAndArt) {
    TrackMap map = TrackMapFile::parse(mapWithZones(R"([
        {"kind": "bridge", "box": {"centre": [1, 2], "size": [3, 4], "angle": 30},
         "art": {"sprite": "art/level/bridge_stone", "size": [5, 6]}},
        {"kind": "hide", "destroy": true, "circle": {"centre": [-1, 0], "radius": 0.5}},
        {"kind": "crossing", "under": 2, "polygon": [[0, 0], [2, 0], [2, 2], [0, 2]]},
        {"kind": "end", "track": 2, "radius": 0.25}])"),
                                       "zones.json");
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(map.zones.size(), 4u);
    const TrackMapZone& bridge = map.zones[0];
    EXPECT_EQ(bridge.kind, ZoneKind::Bridge);
    EXPECT_EQ(bridge.shape.kind, ZoneShape::Kind::Box);
    EXPECT_EQ(bridge.shape.centre, (eng::Vec2{1.f, 2.f}));
    EXPECT_EQ(bridge.shape.size, (eng::Vec2{3.f, 4.f}));
    EXPECT_EQ(bridge.shape.angle, 30.f);
    EXPECT_EQ(bridge.art, "art/level/bridge_stone");
    EXPECT_EQ(bridge.artSize, (eng::Vec2{5.f, 6.f}));
    EXPECT_TRUE(map.zones[1].destroy);
    EXPECT_EQ(map.zones[1].shape.radius, 0.5f);
    const TrackMapZone& crossing = map.zones[2];
    // The file's "under": 2 is stored as index 1, ready for use with map.tracks.
    EXPECT_EQ(crossing.underTrack, 1) << "tracks are numbered from 1 in the file";
    // The zone names no track above, and -1 stands for that.
    EXPECT_EQ(crossing.aboveTrack, -1);
    // The corners (0,0), (2,0), (2,2) and (0,2) have their middle at (1,1).
    EXPECT_EQ(crossing.shape.centre, (eng::Vec2{1.f, 1.f})) << "a polygon's zone stands at its corners' middle";
    EXPECT_EQ(map.zones[3].track, 1);
    // An end zone has no shape object in the file; its bare "radius" is still stored in the zone's
    // shape.
    EXPECT_EQ(map.zones[3].shape.radius, 0.25f);
}

// The two tracks differ on purpose: the first leaves out its hole and uses points of two numbers,
// the second places its hole and gives a third number per point. The empty zone list must be
// accepted.
TEST(TrackMapFileTest, AGoodMapIsRead) {
    TrackMap map = TrackMapFile::parse(
        mapWith(std::string(kGoodTrack) + R"(, {"interval": 0.2, "controlPoints": [[0,0,1],[1,0,1],[2,0,1],[3,0,1]],
            "samples": [[0,0,1],[0.2,0,1]], "hole": [5, 6]})",
                R"(, "turretBase": [0.5, -1], "baseSpots": [[1, 2], [3, 4]], "background": "art/bg", "zones": [])",
                "twin"),
        "good.json");
    EXPECT_EQ(map.name, "test");
    EXPECT_EQ(map.kind, MapKind::Twin);
    EXPECT_EQ(map.background, "art/bg");
    ASSERT_EQ(map.tracks.size(), 2u);
    EXPECT_EQ(map.tracks[0].samples.size(), 3u);
    EXPECT_EQ(map.tracks[0].hole, (eng::Vec2{0.2f, 0.f})); // the last sample unless placed
    EXPECT_EQ(map.tracks[1].hole, (eng::Vec2{5.f, 6.f}));
    // The third number of a control point is kept as z.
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
    // One file exists but holds no JSON, the other was never written. Both failures must name the
    // full path, with the folder and the .json ending that load adds to the bare name.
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

// The names of the maps in the assets folder, "map_1" ...
std::vector<std::string> shippedMaps() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(eng::AssetRoot::global().file("levels", ""))) {
        // The stem drops the extension because load takes a map's bare name.
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    // A directory is listed in no fixed order; sorting makes runs repeatable. The order is that of
    // text, so "map_10" comes before "map_2".
    std::sort(names.begin(), names.end());
    return names;
}

// The shipped maps: playable, baked by the game's own baking, and laid out for the
// portrait screen (camera size 7: about 3.9 either side and 7 up and down).
TEST(TrackMapFileTest, ShippedMapsAreBakedAndFitTheScreen) {
    // Without this floor, an empty levels folder would let the loop below pass with nothing
    // checked.
    ASSERT_GE(shippedMaps().size(), 30u);
    for (const std::string& name : shippedMaps()) {
        SCOPED_TRACE(name);
        TrackMap map = TrackMapFile::load(name);
        EXPECT_EQ(map.tracks.size(), map.kind == MapKind::Twin ? 2u : 1u);
        EXPECT_LE(std::fabs(map.turretBase.x), 3.9f);
        EXPECT_LE(std::fabs(map.turretBase.y), 7.f);
        for (const TrackMapTrack& track : map.tracks) {
            // The parser accepts other spacings, such as 0.2 in the good-map test, but shipped
            // maps must use exactly 0.1.
            EXPECT_EQ(track.interval, 0.1f);
            EXPECT_LE(std::fabs(track.hole.x), 3.3f);
            EXPECT_LE(std::fabs(track.hole.y), 5.6f);
            // Bakes the stored control points afresh and compares the result with the stored
            // samples. Editing control points without baking again, or changing how CurveCreator
            // bakes, makes this fail.
            CurveCreator rebake;
            rebake.EvoPoint = track.controlPoints;
            rebake.CalculateLength(track.interval, eng::Affine2{});
            // Has to hold before the loop, which uses one index for both lists.
            ASSERT_EQ(rebake.SetOfPoints.size(), track.samples.size());
            for (size_t i = 0; i < track.samples.size(); ++i) {
                // The tolerance is a thousandth of the sample spacing, room for rounding in the
                // file's decimals but not for a moved point.
                ASSERT_NEAR(rebake.SetOfPoints[i].x, track.samples[i].x, 1e-4f) << "sample " << i;
                ASSERT_NEAR(rebake.SetOfPoints[i].y, track.samples[i].y, 1e-4f) << "sample " << i;
            }
            // The track enters from off screen but the rest of it is in view, clear of the bars.
            int inView = 0;
            // Adds 1 for a sample in view and 0 otherwise. The height limit of 5.7 rather than 7
            // leaves 1.3 units at the top and bottom for the bars.
            for (const eng::Vec3& p : track.samples) inView += std::fabs(p.x) <= 3.9f && std::fabs(p.y) <= 5.7f;
            EXPECT_GT(float(inView), 0.75f * float(track.samples.size()));
        }
    }
}

// Distance from a point to the nearest edge of the box, exactly 0 inside it or on its edge because
// negative differences are clamped. For a box at the origin of size 2 by 2, the point (4, 5) gives
// dx = 3, dy = 4 and a distance of 5. The box's angle is ignored, so callers must make sure it is
// 0.
float distanceToBox(eng::Vec2 p, const ZoneShape& box) {
    const float dx = std::max(std::fabs(p.x - box.centre.x) - box.size.x / 2.f, 0.f);
    const float dy = std::max(std::fabs(p.y - box.centre.y) - box.size.y / 2.f, 0.f);
    return std::hypot(dx, dy);
}

// What the shipped maps' zones must get right: a zone that touches a track where it should
// not removes or pushes back chain balls, one that leaves a gap lets missed shots fly on.
TEST(TrackMapFileTest, ShippedZonesKeepToTheirPlaces) {
    constexpr float kBall = 0.337f; // radius
    // Half the width and half the height of a 9:16 portrait screen: 7 x 9 / 16 = 3.9375 and 7.
    constexpr float kScreenX = 7.f * 9.f / 16.f, kScreenY = 7.f;
    for (const std::string& name : shippedMaps()) {
        SCOPED_TRACE(name);
        TrackMap map = TrackMapFile::load(name);
        // End zones counted per track, starting from 0.
        std::vector<int> endZones(map.tracks.size());
        int boundaries = 0;
        for (const TrackMapZone& zone : map.zones) {
            if (!zone.art.empty()) {
                EXPECT_NO_THROW(eng::TextureCache::shared().get(zone.art));
            }
            if (zone.kind == ZoneKind::End) {
                ++endZones[size_t(zone.track)];
                // An end zone carries a track but no centre of its own, so its place is worked out
                // from that track.
                const eng::Vec2 at = LevelZones::endZoneAt(map.tracks[size_t(zone.track)]);
                // Goes through both tracks of a twin map, so an end zone must keep clear of the
                // other track's chain as well as its own. With a radius of 0.25, a sample must be
                // more than 0.25 + 0.337 = 0.587 away.
                for (const TrackMapTrack& track : map.tracks) {
                    for (const eng::Vec3& p : track.samples) {
                        ASSERT_GT(eng::distance(p.xy(), at), zone.shape.radius + kBall)
                            << "a chain pushed back before it reaches the end never gets the revive offer";
                    }
                }
            }
            if (zone.kind == ZoneKind::Boundary) {
                ++boundaries;
                // The shape and angle are asserted first because distanceToBox is right only for
                // an unturned box.
                ASSERT_EQ(zone.shape.kind, ZoneShape::Kind::Box);
                ASSERT_EQ(zone.shape.angle, 0.f);
                const ZoneShape& box = zone.shape;
                // Being past the edge on one axis is enough to be out of view. A side wall centred
                // at x = 4.5 and 1 wide has its inner edge at 4, beyond 3.9375, however tall it
                // is.
                EXPECT_TRUE(std::fabs(box.centre.x) - box.size.x / 2.f >= kScreenX ||
                            std::fabs(box.centre.y) - box.size.y / 2.f >= kScreenY)
                    << "the boundary must stay off the screen";
                for (const TrackMapTrack& track : map.tracks) {
                    for (const eng::Vec3& p : track.samples) {
                        ASSERT_GT(distanceToBox(p.xy(), box), kBall) << "the boundary would remove chain balls";
                    }
                }
            }
        }
        EXPECT_EQ(endZones, std::vector<int>(map.tracks.size(), 1)) << "one end zone at each hole";
        EXPECT_EQ(boundaries, 4) << "the screen's four sides";
        // A shot leaving the screen in any direction flies into the boundary.
        for (int degrees = 0; degrees < 360; degrees += 3) {
            // The rays start at the screen's centre, not at the map's turret base.
            const float a = float(degrees) * eng::kDegToRad;
            const eng::Vec2 direction{std::cos(a), std::sin(a)};
            bool caught = false;
            // Walks outward in steps of 0.1. A screen corner is about 8.03 from the centre, so 20
            // reaches well past it, and a gap where two sides should meet at a corner shows up as
            // a ray that is never caught.
            for (float along = 0.f; along < 20.f && !caught; along += 0.1f) {
                for (const TrackMapZone& zone : map.zones) {
                    // A distance of exactly 0 means that the point is inside the box; the clamping
                    // in distanceToBox makes this comparison exact.
                    caught = caught || (zone.kind == ZoneKind::Boundary &&
                                        distanceToBox(direction * along, zone.shape) == 0.f);
                }
            }
            EXPECT_TRUE(caught) << "a shot at " << degrees << " degrees flies on";
        }
    }
}

} // namespace
} // namespace game
