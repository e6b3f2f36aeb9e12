/*
 * Holds the constant table of realms and turns level numbers into its rows. forLevel and
 * forEndless reduce their number to a chapter and go through forChapter, whose clamp gives a valid
 * row for any int. dress writes a realm's picture names into a map, and checkArt tries to load the
 * pictures of the whole table.
 */
#include "game/scenes/realm_table.h"

#include <algorithm>

#include "engine/assets/asset_error.h"

namespace game {

namespace {

using eng::Color;

// The meadow keeps the pictures the first maps were drawn with; the other realms have
// a folder each under art/realm/.
constexpr std::array<Realm, RealmTable::kRealmCount> kRealms = {{
    {"Sunny meadow", "art/level/bg_meadow", "art/road/paving", "art/level/bridge_stone", "art/level/tunnel_hill",
     MusicName::bg_chapter1, Color::rgb(0x5a9e43)},
    {"Desert oasis", "art/realm/desert/background", "art/realm/desert/road", "art/realm/desert/bridge",
     "art/realm/desert/tunnel", MusicName::bg_chapter2, Color::rgb(0xd9a35e)},
    {"Coral sea", "art/realm/coral/background", "art/realm/coral/road", "art/realm/coral/bridge",
     "art/realm/coral/tunnel", MusicName::bg_chapter3, Color::rgb(0x1f8a8c)},
    {"Frozen peaks", "art/realm/frozen/background", "art/realm/frozen/road", "art/realm/frozen/bridge",
     "art/realm/frozen/tunnel", MusicName::bg_chapter4, Color::rgb(0xb9d3ec)},
    {"Volcano forge", "art/realm/volcano/background", "art/realm/volcano/road", "art/realm/volcano/bridge",
     "art/realm/volcano/tunnel", MusicName::bg_chapter5, Color::rgb(0x2b2224)},
    {"Sky gardens", "art/realm/sky/background", "art/realm/sky/road", "art/realm/sky/bridge", "art/realm/sky/tunnel",
     MusicName::bg_chapter6, Color::rgb(0xe2d2ea)},
    {"Starlit observatory", "art/realm/observatory/background", "art/realm/observatory/road",
     "art/realm/observatory/bridge", "art/realm/observatory/tunnel", MusicName::bg_chapter7, Color::rgb(0x141a3c)},
}};

// Labels for checkArt's message, matched by index with Realm::pictures(), so the two orders must
// change together.
constexpr const char* kPictureWhat[] = {"background", "road", "bridge", "tunnel"};

} // namespace

// Changes names only: zone shapes and art sizes stay as the map set them, and the road is not
// written here.
void Realm::dress(TrackMap& map) const {
    map.background = std::string(background);
    for (TrackMapZone& zone : map.zones) {
        // Only zones that draw something: a bare hiding zone stays bare.
        if (zone.art.empty()) continue;
        if (zone.kind == ZoneKind::Bridge) zone.art = std::string(bridge);
        if (zone.kind == ZoneKind::Hide) zone.art = std::string(tunnel);
    }
}

const std::array<Realm, RealmTable::kRealmCount>& RealmTable::realms() { return kRealms; }

const Realm& RealmTable::forChapter(int chapter) {
    // Clamped first, then made 0-based: chapter 0 gives row 0 and chapter 9 gives row 6.
    return kRealms[size_t(std::clamp(chapter, 1, kRealmCount) - 1)];
}

const Realm& RealmTable::forLevel(int levelNumber) {
    // Level 40 gives 39 / 40 + 1 = 1 and level 41 gives 2. Level 281 would be chapter 8, which
    // forChapter holds at 7.
    return forChapter((std::max(levelNumber, 1) - 1) / kLevelsPerChapter + 1);
}

const Realm& RealmTable::forEndless(int number) {
    // Wraps where forLevel stops at the last realm: 7 gives 6 % 7 + 1 = 7, and 8 gives 7 % 7 + 1 =
    // 1.
    return forChapter((std::max(number, 1) - 1) % kRealmCount + 1);
}

std::string RealmTable::checkArt(eng::TextureCache& textures) {
    for (const Realm& realm : kRealms) {
        const auto pictures = realm.pictures();
        for (size_t i = 0; i < pictures.size(); ++i) {
            // Caught per picture, while the realm and index are still known for the message.
            try {
                textures.get(pictures[i]);
            } catch (const eng::AssetError& e) {
                return std::string(realm.name) + ": " + kPictureWhat[i] + " art \"" + std::string(pictures[i]) +
                       "\": " + e.what();
            }
        }
    }
    return {};
}

} // namespace game
