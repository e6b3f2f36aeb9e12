#include "game/chain/track_map_file.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_error.h"

namespace game {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& source, const std::string& what) { throw MapError(source + ": " + what); }

eng::Vec3 readPoint(const json& value, const std::string& source, const std::string& what) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) fail(source, what + " is not [x, y] or [x, y, z]");
    for (const json& v : value) {
        if (!v.is_number()) fail(source, what + " holds something that is not a number");
    }
    return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.f};
}

std::vector<eng::Vec3> readPoints(const json& owner, const char* key, const std::string& source,
                                  const std::string& where) {
    auto it = owner.find(key);
    if (it == owner.end()) return {};
    if (!it->is_array()) fail(source, where + ": \"" + key + "\" is not a list of points");
    std::vector<eng::Vec3> points;
    points.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        points.push_back(readPoint((*it)[i], source, where + ": " + key + " " + std::to_string(i + 1)));
    }
    return points;
}

TrackMapTrack readTrack(const json& value, const std::string& source, int number) {
    const std::string where = "track " + std::to_string(number);
    if (!value.is_object()) fail(source, where + " is not an object");
    TrackMapTrack track;
    auto interval = value.find("interval");
    if (interval == value.end() || !interval->is_number()) fail(source, where + " has no \"interval\"");
    track.interval = interval->get<float>();
    if (track.interval < 0.1f) {
        fail(source, where + ": interval " + std::to_string(track.interval) + " is below the least of 0.1");
    }
    track.controlPoints = readPoints(value, "controlPoints", source, where);
    const int count = static_cast<int>(track.controlPoints.size());
    if (count < TrackMapFile::kMinControlPoints) {
        fail(source, where + " has " + std::to_string(count) + " control points; a track needs at least " +
                         std::to_string(TrackMapFile::kMinControlPoints));
    }
    if ((count - 1) % 3 != 0) {
        fail(source, where + " has " + std::to_string(count) +
                         " control points, which is no whole number of segments (3k+1 points)");
    }
    track.samples = readPoints(value, "samples", source, where);
    if (static_cast<int>(track.samples.size()) < TrackMapFile::kMinSamples) {
        fail(source, where + " has no baked samples; bake the map with bake_map");
    }
    auto hole = value.find("hole");
    track.hole = hole != value.end() ? readPoint(*hole, source, where + ": hole").xy() : track.samples.back().xy();
    return track;
}

} // namespace

std::string TrackMapFile::assetName(std::string_view mapName) { return "levels/" + std::string(mapName); }

TrackMap TrackMapFile::load(std::string_view mapName) { return load(eng::AssetRoot::global(), mapName); }

TrackMap TrackMapFile::load(const eng::AssetRoot& root, std::string_view mapName) {
    std::filesystem::path file;
    try {
        file = root.file(assetName(mapName), ".json");
    } catch (const eng::AssetError& e) {
        throw MapError(e.what());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapError(file.string() + ": cannot be read (missing or not permitted)");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

TrackMap TrackMapFile::parse(std::string_view text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        fail(source, std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) fail(source, "is not a map (a JSON object)");

    TrackMap map;
    try {
        map.name = doc.value("name", std::string());
        map.background = doc.value("background", std::string());
    } catch (const json::exception&) {
        fail(source, "\"name\" and \"background\" must be texts");
    }
    auto tracks = doc.find("tracks");
    if (tracks == doc.end() || !tracks->is_array()) fail(source, "has no \"tracks\" list");
    if (tracks->empty() || tracks->size() > size_t(kMaxTracks)) {
        fail(source, "has " + std::to_string(tracks->size()) + " tracks; a map has 1 or 2");
    }
    for (size_t i = 0; i < tracks->size(); ++i) map.tracks.push_back(readTrack((*tracks)[i], source, int(i) + 1));

    auto base = doc.find("turretBase");
    if (base == doc.end()) fail(source, "has no \"turretBase\"");
    map.turretBase = readPoint(*base, source, "turretBase").xy();
    for (const eng::Vec3& p : readPoints(doc, "baseSpots", source, "map")) map.baseSpots.push_back(p.xy());
    return map;
}

} // namespace game
