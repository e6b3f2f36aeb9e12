/*
 * Checks the realm table against the pictures on disk, the numbering of levels and chapters, and
 * levels that are really built. A realm is known by its place in RealmTable::realms(), and the
 * lookups are compared with the entries at those places. Pictures are read from the root folder of
 * the shared texture cache; the missing-picture test copies that folder's art into a temporary one
 * and reads it through a cache of its own. The last test loads levels in engines of their own and
 * compares what they show and play with the table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/texture_cache.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_ui/game_hud_control.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/realm_table.h"
#include "game/shell/music_control.h"
#include "tests/common/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Every realm's four pictures are shipped, read, and draw something at a small size.
TEST(RealmTable, EveryRealmsPicturesExistAndDraw) {
    EXPECT_EQ(RealmTable::checkArt(), "");
    // Kept across all the realms, so a picture used by two realms fails as surely as one used
    // twice in the same realm.
    std::set<std::string_view> seen;
    for (const Realm& realm : RealmTable::realms()) {
        SCOPED_TRACE(std::string(realm.name));
        for (const std::string_view name : realm.pictures()) {
            SCOPED_TRACE(std::string(name));
            EXPECT_TRUE(seen.insert(name).second) << "each realm has its own pictures";
            auto texture = eng::TextureCache::shared().get(name);
            const eng::Texture& raster = texture->rasterFor(48, 48);
            const int pixels = raster.width() * raster.height();
            ASSERT_GT(pixels, 0);
            int opaque = 0;
            // The top byte is the alpha, and only pixels more than about half opaque count. A 48
            // by 48 raster has 2304 pixels, so at least 231 of them must pass.
            for (int i = 0; i < pixels; ++i) opaque += (raster.pixels()[i] >> 24) > 0x80 ? 1 : 0;
            EXPECT_GT(opaque, pixels / 10);
        }
    }
}

// Chapters change after each 40th level: (40 - 1) / 40 is entry 0 and (41 - 1) / 40 is entry 1.
// Numbers outside the chapters stay on the nearest end, 0 on the first entry and 999 on the last,
// whereas endless scenes go round, 8 landing on entry 0 again.
TEST(RealmTable, ChaptersOfFortyLevelsAndEndlessScenesInTurn) {
    const auto& realms = RealmTable::realms();
    const struct {
        const char* what;
        const Realm& realm;
        size_t expected;
    } cases[] = {
        {"the tutorial level", RealmTable::forLevel(0), 0},  {"level 1", RealmTable::forLevel(1), 0},
        {"level 40", RealmTable::forLevel(40), 0},           {"level 41", RealmTable::forLevel(41), 1},
        {"level 81", RealmTable::forLevel(81), 2},           {"level 121", RealmTable::forLevel(121), 3},
        {"level 161", RealmTable::forLevel(161), 4},         {"level 201", RealmTable::forLevel(201), 5},
        {"level 240", RealmTable::forLevel(240), 5},         {"level 241", RealmTable::forLevel(241), 6},
        {"level 280", RealmTable::forLevel(280), 6},         {"past the last chapter", RealmTable::forLevel(999), 6},
        {"chapter 0", RealmTable::forChapter(0), 0},         {"chapter 8", RealmTable::forChapter(8), 6},
        {"endless 1", RealmTable::forEndless(1), 0},         {"endless 7", RealmTable::forEndless(7), 6},
        {"endless 8", RealmTable::forEndless(8), 0},
    };
    // Compared by address: a lookup must hand out the table's own entry, not an equal copy.
    for (const auto& c : cases) EXPECT_EQ(&c.realm, &realms[c.expected]) << c.what;
    // Realm N plays chapter N's music.
    for (size_t i = 0; i < realms.size(); ++i) {
        // This ties the order of MusicName to the table: the chapter tracks must follow
        // bg_chapter1 one after another, in the order of the realms. A value put in between them
        // breaks it.
        EXPECT_EQ(static_cast<int>(realms[i].music), static_cast<int>(MusicName::bg_chapter1) + int(i)) << i;
    }
}

TEST(RealmTable, DressingGivesTheMapsBridgesAndTunnelsTheRealmsArt) {
    TrackMap map;
    map.background = "art/level/bg_meadow";
    auto zone = [](ZoneKind kind, std::string art) {
        TrackMapZone z;
        z.kind = kind;
        z.art = std::move(art);
        return z;
    };
    // The two Hide zones differ in their art alone, which separates replacing a picture from
    // adding one where the map had none.
    map.zones = {zone(ZoneKind::Bridge, "art/level/bridge_stone"), zone(ZoneKind::Hide, "art/level/tunnel_hill"),
                 zone(ZoneKind::Hide, ""), zone(ZoneKind::ReadyUp, "")};
    const Realm& frozen = RealmTable::forChapter(4);
    // Changes the map in place and keeps the order of its zones, so the checks below can go by
    // index.
    frozen.dress(map);
    EXPECT_EQ(map.background, frozen.background);
    EXPECT_EQ(map.zones[0].art, frozen.bridge);
    EXPECT_EQ(map.zones[1].art, frozen.tunnel);
    EXPECT_EQ(map.zones[2].art, "") << "a bare hiding zone stays bare";
    EXPECT_EQ(map.zones[3].art, "");
}

// A realm whose picture is missing is named at start-up with the file looked for.
TEST(RealmTable, AMissingPictureIsNamedWithItsFile) {
    eng::test::TempFolder temp;
    const fs::path shipped = eng::TextureCache::shared().root().folder();
    const Realm& broken = RealmTable::forChapter(5);
    for (const Realm& realm : RealmTable::realms()) {
        for (const std::string_view name : realm.pictures()) {
            // Names are unique across the table, as the first test checks, so this leaves out
            // exactly one file.
            if (name == broken.tunnel) continue;
            const fs::path to = temp.path() / (std::string(name) + ".svg");
            // A name holds folders as well, as "art/level/bg_meadow" does, and copy_file does not
            // create them.
            fs::create_directories(to.parent_path());
            fs::copy_file(shipped / (std::string(name) + ".svg"), to);
        }
    }
    const eng::AssetRoot root(temp.path());
    eng::TextureCache textures(root);
    const std::string error = RealmTable::checkArt(textures);
    // rfind from position 0 is a test of how the text begins: the message must open with the realm
    // and the kind of art.
    EXPECT_EQ(error.rfind("Volcano forge: tunnel art \"" + std::string(broken.tunnel) + "\"", 0), 0u) << error;
    EXPECT_NE(error.find((temp.path() / (std::string(broken.tunnel) + ".svg")).string()), std::string::npos) << error;
}

// A level of chapter N draws realm N's background and road and plays its music.
TEST(RealmTable, AChapterLevelLooksAndSoundsLikeItsRealm) {
    // The first levels of chapters 1, 2 and 7, which are entries 0, 1 and 6 of the table.
    for (const int level : {1, 41, 241}) {
        SCOPED_TRACE(level);
        // A new engine for each level, so that find cannot answer with an object of the level
        // before.
        eng::Engine engine;
        eng::HeadlessRunner runner(engine);
        registerLevelScenes(engine.scenes());
        engine.scenes().loadNow("Level " + std::to_string(level));
        runner.runFrames(2);
        const Realm& realm = RealmTable::forLevel(level);
        const fs::path folder = eng::TextureCache::shared().root().folder();
        // A loaded texture's name is its full file path, so the table's short name is expanded
        // before the two are compared.
        auto fileOf = [&](std::string_view name) { return (folder / (std::string(name) + ".svg")).string(); };

        eng::Object* background = engine.find("Background");
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getComponent<eng::SpriteRenderer>()->sprite.texture->name(), fileOf(realm.background));
        eng::Object* road = engine.find("Road");
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->getComponent<eng::MeshRenderer>()->texture->name(), fileOf(realm.road));

        ASSERT_NE(MusicControl::instance, nullptr);
        const eng::AudioSource* music = MusicControl::instance->c_music.get();
        ASSERT_NE(music, nullptr);
        // Ruled out first, or two missing clips would pass as equal below.
        ASSERT_NE(music->clip, nullptr);
        EXPECT_EQ(music->clip, *MusicControl::instance->clipOf(realm.music));
        engine.shutdown();
    }
}

} // namespace
} // namespace game
