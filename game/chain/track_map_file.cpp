/*
 * Turns a map's JSON text into a TrackMap and refuses a map that breaks a rule with a MapError
 * naming the source and the faulty part. load finds and reads the file, and parse checks and
 * converts the text. Tracks are read before zones because zones refer to them by number, and the
 * declared kind is compared with the track count at the end. Readers take a text saying where they
 * are, which grows with depth, as in "track 1: samples 3". Numbers in files and messages start at
 * 1, while stored indices start at 0.
 */
#include "game/chain/track_map_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_error.h"
#include "engine/physics/polygon_collider.h"

namespace game {

namespace {

using nlohmann::json;

// Never returns, so the readers can use a value right after its check without an else branch.
[[noreturn]] void fail(const std::string& source, const std::string& what) { throw MapError(source + ": " + what); }

// Accepts two or three numbers, with z as 0 when it is left out: [3, 4] gives (3, 4, 0).
eng::Vec3 readPoint(const json& value, const std::string& source, const std::string& what) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) fail(source, what + " is not [x, y] or [x, y, z]");
    for (const json& v : value) {
        if (!v.is_number()) fail(source, what + " holds something that is not a number");
    }
    const eng::Vec3 point{value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.f};
    // A JSON number is held as a double, so one such as 1e39 parses well but does not fit a float.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        fail(source, what + " holds a number too large to place");
    }
    return point;
}

// A missing key gives an empty list, not an error. Callers that need points check the count
// themselves; for baseSpots an empty list is a valid answer.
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
    // Written as a negated comparison so that a value that is not a number would fail too. An
    // interval too large for a float becomes infinite and is caught by the upper limit below.
    if (!(track.interval >= 0.1f)) {
        fail(source, where + ": interval " + std::to_string(track.interval) + " is below the least of 0.1");
    }
    if (track.interval > TrackMapFile::kMaxSampleGap) {
        fail(source, where + ": interval " + std::to_string(track.interval) + " is above a ball's width of " +
                         std::to_string(TrackMapFile::kMaxSampleGap));
    }
    track.controlPoints = readPoints(value, "controlPoints", source, where);
    const int count = static_cast<int>(track.controlPoints.size());
    if (count < TrackMapFile::kMinControlPoints) {
        fail(source, where + " has " + std::to_string(count) + " control points; a track needs at least " +
                         std::to_string(TrackMapFile::kMinControlPoints));
    }
    // Neighbouring segments share an anchor, so the first takes 4 points and each further one 3
    // more: 4 and 7 are accepted, 6 is not.
    if ((count - 1) % 3 != 0) {
        fail(source, where + " has " + std::to_string(count) +
                         " control points, which is no whole number of segments (3k+1 points)");
    }
    track.samples = readPoints(value, "samples", source, where);
    // Also catches a missing "samples" key, which readPoints returns as an empty list.
    if (static_cast<int>(track.samples.size()) < TrackMapFile::kMinSamples) {
        fail(source, where + " has no baked samples; bake the map with bake_map");
    }
    for (size_t i = 1; i < track.samples.size(); ++i) {
        const float gap = (track.samples[i] - track.samples[i - 1]).length();
        // Two equal samples in a row are refused because they give the track no direction there; a
        // gap wider than the limit is refused as well.
        if (!(gap > 0.f) || gap > TrackMapFile::kMaxSampleGap) {
            fail(source, where + ": samples " + std::to_string(i) + " and " + std::to_string(i + 1) + " are " +
                             std::to_string(gap) + " apart; samples lie above 0 and at most " +
                             std::to_string(TrackMapFile::kMaxSampleGap) + " apart");
        }
    }
    auto hole = value.find("hole");
    // Without a hole of its own, the track ends at its last sample. The count check above has
    // already dealt with an empty list.
    track.hole = hole != value.end() ? readPoint(*hole, source, where + ": hole").xy() : track.samples.back().xy();
    return track;
}

// The spellings a file may use, serving both the lookup and the list in error messages. The length
// is written out, so a new kind needs it raised along with its entry.
constexpr std::array<std::pair<const char*, ZoneKind>, 7> kZoneKinds{{
    {"readyUp", ZoneKind::ReadyUp},
    {"readyDown", ZoneKind::ReadyDown},
    {"bridge", ZoneKind::Bridge},
    {"hide", ZoneKind::Hide},
    {"crossing", ZoneKind::Crossing},
    {"boundary", ZoneKind::Boundary},
    {"end", ZoneKind::End},
}};

std::string kindList() {
    std::string out;
    for (const auto& [name, kind] : kZoneKinds) out += std::string(out.empty() ? "" : ", ") + name;
    return out;
}

// For required numbers; an optional one, such as a box's angle, is tested for with contains first.
float readNumber(const json& owner, const char* key, const std::string& source, const std::string& where) {
    auto it = owner.find(key);
    if (it == owner.end() || !it->is_number()) fail(source, where + " has no number \"" + key + "\"");
    const float number = it->get<float>();
    if (!std::isfinite(number)) fail(source, where + ": \"" + key + "\" is too large");
    return number;
}

eng::Vec2 readSize(const json& owner, const std::string& source, const std::string& where) {
    auto it = owner.find("size");
    if (it == owner.end()) fail(source, where + " has no \"size\"");
    const eng::Vec2 size = readPoint(*it, source, where + ": size").xy();
    // Zero and negative sizes are both refused, for boxes and for art alike.
    if (!(size.x > 0.f && size.y > 0.f)) fail(source, where + ": size must be above 0 both ways");
    return size;
}

// The one shape a zone names: "box", "circle" or "polygon".
ZoneShape readShape(const json& zone, const std::string& source, const std::string& where) {
    // Counts the shape keys present, so a zone with none and a zone with two are refused by the
    // same test.
    const int given = int(zone.contains("box")) + int(zone.contains("circle")) + int(zone.contains("polygon"));
    if (given != 1) fail(source, where + " needs exactly one shape: \"box\", \"circle\" or \"polygon\"");
    ZoneShape shape;
    if (auto box = zone.find("box"); box != zone.end()) {
        const std::string what = where + ": box";
        if (!box->is_object()) fail(source, what + " is not an object");
        shape.kind = ZoneShape::Kind::Box;
        auto centre = box->find("centre");
        if (centre == box->end()) fail(source, what + " has no \"centre\"");
        shape.centre = readPoint(*centre, source, what + ": centre").xy();
        shape.size = readSize(*box, source, what);
        // Left out, the angle keeps its default of 0 and the box is not turned.
        if (box->contains("angle")) shape.angle = readNumber(*box, "angle", source, what);
    } else if (auto circle = zone.find("circle"); circle != zone.end()) {
        const std::string what = where + ": circle";
        if (!circle->is_object()) fail(source, what + " is not an object");
        shape.kind = ZoneShape::Kind::Circle;
        auto centre = circle->find("centre");
        if (centre == circle->end()) fail(source, what + " has no \"centre\"");
        shape.centre = readPoint(*centre, source, what + ": centre").xy();
        shape.radius = readNumber(*circle, "radius", source, what);
        if (!(shape.radius > 0.f)) fail(source, what + ": radius must be above 0");
        if (shape.radius > TrackMapFile::kMaxZoneRadius) fail(source, what + ": radius is larger than the screen");
    } else {
        shape.kind = ZoneShape::Kind::Polygon;
        for (const eng::Vec3& p : readPoints(zone, "polygon", source, where)) shape.points.push_back(p.xy());
        try {
            // A throwaway collider applies its own rules for corners, so they are not written
            // twice. What it throws is passed on as a MapError that names the zone.
            eng::PolygonCollider().setPoints(shape.points);
        } catch (const std::invalid_argument& e) {
            fail(source, where + ": " + e.what());
        }
        // The centre of a polygon is the mean of its corners: (0, 0), (4, 0), (4, 2), (0, 2) gives
        // (2, 1).
        for (const eng::Vec2& p : shape.points) shape.centre = shape.centre + p / float(shape.points.size());
    }
    return shape;
}

// A track named by its number (1 for the first), as errors name tracks.
int readTrackNumber(const json& zone, const char* key, int trackCount, const std::string& source,
                    const std::string& where) {
    auto it = zone.find(key);
    // A missing key is not an error here; the caller decides whether -1 is acceptable.
    if (it == zone.end()) return -1;
    // Read wide: a huge number must not wrap round into the range.
    const int64_t number = it->is_number_integer() ? it->get<int64_t>() : 0;
    if (number < 1 || number > trackCount) {
        fail(source, where + ": \"" + key + "\" must name a track of this map, 1 to " + std::to_string(trackCount));
    }
    // Stored as an index: track 2 in the file is 1 in the map.
    return static_cast<int>(number) - 1;
}

// Reads the kind first, since it decides which other keys count. A key that belongs to another
// kind, such as "destroy" on a bridge, is not looked at.
TrackMapZone readZone(const json& value, int trackCount, const std::string& source, int number) {
    std::string where = "zone " + std::to_string(number);
    if (!value.is_object()) fail(source, where + " is not an object");
    auto kindName = value.find("kind");
    if (kindName == value.end() || !kindName->is_string()) {
        fail(source, where + " has no \"kind\" (one of " + kindList() + ")");
    }
    const std::string name = kindName->get<std::string>();
    auto known = std::find_if(kZoneKinds.begin(), kZoneKinds.end(), [&](const auto& k) { return name == k.first; });
    if (known == kZoneKinds.end()) fail(source, where + ": kind \"" + name + "\" is none of " + kindList());
    where += " (" + name + ")";

    TrackMapZone zone;
    zone.kind = known->second;
    // An end zone gives only a track and a radius. Its centre is left at the default here, because
    // it sits at that track's hole.
    if (zone.kind == ZoneKind::End) {
        zone.track = readTrackNumber(value, "track", trackCount, source, where);
        if (zone.track < 0) fail(source, where + " has no \"track\" whose hole it sits at");
        zone.shape.kind = ZoneShape::Kind::Circle;
        zone.shape.radius = readNumber(value, "radius", source, where);
        if (!(zone.shape.radius > 0.f)) fail(source, where + ": radius must be above 0");
        if (zone.shape.radius > TrackMapFile::kMaxZoneRadius) fail(source, where + ": radius is larger than the screen");
    } else {
        zone.shape = readShape(value, source, where);
    }
    if (zone.kind == ZoneKind::Hide) {
        auto destroy = value.find("destroy");
        if (destroy != value.end() && !destroy->is_boolean()) {
            fail(source, where + ": \"destroy\" is not true or false");
        }
        // Left out, it means false, so balls are hidden but not removed.
        zone.destroy = destroy != value.end() && destroy->get<bool>();
    }
    if (zone.kind == ZoneKind::Crossing) {
        zone.underTrack = readTrackNumber(value, "under", trackCount, source, where);
        zone.aboveTrack = readTrackNumber(value, "above", trackCount, source, where);
        // One side may be left out and stays -1, but a crossing that names no track is refused.
        if (zone.underTrack < 0 && zone.aboveTrack < 0) {
            fail(source, where + " names neither the track \"under\" nor the one \"above\"");
        }
        // Both being -1 was ruled out above, so equal values here mean the same real track.
        if (zone.underTrack == zone.aboveTrack) fail(source, where + ": one track cannot run under and over itself");
    }
    if (auto art = value.find("art"); art != value.end()) {
        const std::string what = where + ": art";
        auto sprite = art->is_object() ? art->find("sprite") : art->end();
        // The order of these tests matters: sprite may be read only once art is known to be an
        // object and the key to exist.
        if (!art->is_object() || sprite == art->end() || !sprite->is_string() || sprite->get<std::string>().empty()) {
            fail(source, what + " needs a \"sprite\" (an asset name) and a \"size\"");
        }
        zone.art = sprite->get<std::string>();
        zone.artSize = readSize(*art, source, what);
    }
    return zone;
}

// Used in both directions: readKind goes from text to kind, kindName from kind to text.
constexpr std::array<std::pair<const char*, MapKind>, 4> kMapKinds{{
    {"aim", MapKind::Aim},
    {"slide", MapKind::Slide},
    {"boss", MapKind::Boss},
    {"twin", MapKind::Twin},
}};

// The declared kind, which also says how many tracks the map must have.
MapKind readKind(const json& doc, const std::string& source) {
    std::string list;
    for (const auto& [name, kind] : kMapKinds) list += std::string(list.empty() ? "" : ", ") + name;
    auto kind = doc.find("kind");
    if (kind == doc.end() || !kind->is_string()) fail(source, "has no \"kind\" (one of " + list + ")");
    const std::string name = kind->get<std::string>();
    auto known = std::find_if(kMapKinds.begin(), kMapKinds.end(), [&](const auto& k) { return name == k.first; });
    if (known == kMapKinds.end()) fail(source, "kind \"" + name + "\" is none of " + list);
    auto tracks = doc.find("tracks");
    // A missing or malformed list counts as 0 tracks, so loadKind reports it as a wrong count. In
    // parse the list has been checked before this runs.
    const size_t count = tracks != doc.end() && tracks->is_array() ? tracks->size() : 0;
    // Twin needs two tracks and the other kinds exactly one, so an "aim" map with two is refused.
    const size_t wanted = known->second == MapKind::Twin ? 2 : 1;
    if (count != wanted) {
        fail(source, "a map of kind \"" + name + "\" has " + std::to_string(wanted) + (wanted == 1 ? " track" : " tracks") +
                         ", this one " + std::to_string(count));
    }
    return known->second;
}

// Also hands back the path through file, which callers use as the source in later messages. A
// failed asset lookup is turned into a MapError, so callers have one error type to handle.
std::string readFile(const eng::AssetRoot& root, std::string_view mapName, std::filesystem::path& file) {
    try {
        file = root.file(TrackMapFile::assetName(mapName), ".json");
    } catch (const eng::AssetError& e) {
        throw MapError(e.what());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapError(file.string() + ": cannot be read (missing or not permitted)");
    std::ostringstream text;
    // An empty file gives an empty text, which parseDocument then refuses as invalid JSON.
    text << in.rdbuf();
    return text.str();
}

json parseDocument(std::string_view text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) { // also a number too large for a double
        fail(source, std::string("is not valid JSON: ") + e.what());
    }
    // A text such as [1, 2] is valid JSON but has no keys to look up, so it stops here.
    if (!doc.is_object()) fail(source, "is not a map (a JSON object)");
    return doc;
}

} // namespace

// The reverse of readKind's lookup; a value that is not in the table gives "aim".
std::string_view TrackMapFile::kindName(MapKind kind) {
    for (const auto& [name, k] : kMapKinds) {
        if (k == kind) return name;
    }
    return "aim";
}

// Parses the whole text but checks only the kind and the number of tracks, so a map that passes
// here can still be refused by load.
MapKind TrackMapFile::loadKind(const eng::AssetRoot& root, std::string_view mapName) {
    std::filesystem::path file;
    const std::string text = readFile(root, mapName, file);
    return readKind(parseDocument(text, file.string()), file.string());
}

// The map "river" becomes "levels/river"; readFile supplies the extension.
std::string TrackMapFile::assetName(std::string_view mapName) { return "levels/" + std::string(mapName); }

TrackMap TrackMapFile::load(std::string_view mapName) { return load(eng::AssetRoot::global(), mapName); }

TrackMap TrackMapFile::load(const eng::AssetRoot& root, std::string_view mapName) {
    std::filesystem::path file;
    const std::string text = readFile(root, mapName, file);
    return parse(text, file.string());
}

// source serves only as the start of error messages, so the text need not come from a file.
TrackMap TrackMapFile::parse(std::string_view text, const std::string& source) {
    const json doc = parseDocument(text, source);

    TrackMap map;
    try {
        // A missing key gives an empty text, while a value of another type makes the library
        // throw, which becomes a MapError below.
        map.name = doc.value("name", std::string());
        map.background = doc.value("background", std::string());
    } catch (const json::exception&) {
        fail(source, "\"name\" and \"background\" must be texts");
    }
    auto tracks = doc.find("tracks");
    if (tracks == doc.end() || !tracks->is_array()) fail(source, "has no \"tracks\" list");
    // Only the general limit; readKind later demands the exact number for the kind.
    if (tracks->empty() || tracks->size() > size_t(kMaxTracks)) {
        fail(source, "has " + std::to_string(tracks->size()) + " tracks; a map has 1 or 2");
    }
    for (size_t i = 0; i < tracks->size(); ++i) map.tracks.push_back(readTrack((*tracks)[i], source, int(i) + 1));

    auto base = doc.find("turretBase");
    if (base == doc.end()) fail(source, "has no \"turretBase\"");
    map.turretBase = readPoint(*base, source, "turretBase").xy();
    // Optional: without the key the map simply has no spots to move to.
    for (const eng::Vec3& p : readPoints(doc, "baseSpots", source, "map")) map.baseSpots.push_back(p.xy());

    if (auto zones = doc.find("zones"); zones != doc.end()) {
        if (!zones->is_array()) fail(source, "\"zones\" is not a list");
        // Taken after all tracks are read, as each zone's track numbers are checked against it.
        const int trackCount = static_cast<int>(map.tracks.size());
        for (size_t i = 0; i < zones->size(); ++i) {
            map.zones.push_back(readZone((*zones)[i], trackCount, source, int(i) + 1));
        }
    }
    // Comes last, so a broken track or zone is reported before a kind that does not fit.
    map.kind = readKind(doc, source);
    return map;
}

} // namespace game
