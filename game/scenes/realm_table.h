// The seven realms of the journey, one a chapter: the pictures a level of that chapter
// draws (background, road, bridge and tunnel) and the music it plays. The one place that
// decides what a level looks and sounds like; endless scenes take the realms in turn.
//
//   const Realm& realm = RealmTable::forLevel(41);   // the desert oasis
//   RealmTable::checkArt();                          // at start-up: names a missing file
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/assets/texture_cache.h"
#include "engine/core/color.h"
#include "game/chain/track_map.h"
#include "game/shell/sound_name.h"

namespace game {

struct Realm {
    std::string_view name;       // the realm in the art direction's words
    std::string_view background; // asset names of its pictures
    std::string_view road;       // one road tile: u along the track, the edges across it
    std::string_view bridge;     // a bridge seen from above, its deck top to bottom
    std::string_view tunnel;     // the cover a track hides under, entered from left and right
    MusicName music;
    eng::Color ground; // the camera's clear colour, close to the bottom of the background

    std::array<std::string_view, 4> pictures() const { return {background, road, bridge, tunnel}; }
    // The map's bridges and tunnels wear this realm's art (at the map's size), and the
    // map's own background gives way to the realm's.
    void dress(TrackMap& map) const;
};

class RealmTable {
public:
    static constexpr int kRealmCount = 7;
    static constexpr int kLevelsPerChapter = 40;

    static const std::array<Realm, kRealmCount>& realms();
    // Chapter 1 to 7; others are held to the nearest chapter.
    static const Realm& forChapter(int chapter);
    // Chapter level N (1-based) is in chapter (N - 1) / 40 + 1; the tutorial level 0 is in the first.
    static const Realm& forLevel(int levelNumber);
    // "EndlessLevel N" passes through the realms in order, the eighth back in the first.
    static const Realm& forEndless(int number);

    // Loads every realm's pictures (their documents; drawing rasterises them). The first
    // that is missing or cannot be read, as "<realm>: <what> art "<name>": <why, with the
    // file>"; empty when every one loads.
    static std::string checkArt(eng::TextureCache& textures = eng::TextureCache::shared());
};

} // namespace game
