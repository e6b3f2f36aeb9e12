// bake_map: bakes the tracks of level maps. Each track's Bezier control points are baked
// into samples `interval` apart with the game's own track code, and the samples, the
// measured length and (when not placed by hand) the end hole are written back into the
// map. Everything else in the file (turret base, base spots, zones) is kept as it is, in
// its order, and the result is checked the way the game reads it before it is written.
//
//   bake_map assets/levels/map_1.json assets/levels/map_2.json    # in place
//   bake_map --out /tmp/maps assets/levels/*.json
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/chain/curve_creator.h"
#include "game/chain/map_error.h"
#include "game/chain/track_map_file.h"

namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Baking walks each segment in steps of 1/10000 and backs up 2.1 steps when it jumps
// past the spacing window; a segment whose control polygon is longer than this many
// spacings could jump past the window every time and never settle.
constexpr float kMaxPolygonSpacings = 1000.f;
constexpr double kSampleDecimals = 1e5; // 0.01 mm of world: far below the spacing tolerance

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw game::MapError(file.string() + ": " + what);
}

eng::Vec3 point(const ordered_json& v, const fs::path& file, const std::string& what) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(file, what + " is not [x, y] or [x, y, z]");
    for (const auto& n : v) {
        if (!n.is_number()) fail(file, what + " holds something that is not a number");
    }
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
}

double rounded(float v) { return std::round(double(v) * kSampleDecimals) / kSampleDecimals; }

ordered_json pointJson(eng::Vec3 p, bool withZ) {
    ordered_json a = ordered_json::array({rounded(p.x), rounded(p.y)});
    if (withZ) a.push_back(rounded(p.z));
    return a;
}

void bakeTrack(ordered_json& track, const fs::path& file, int number) {
    const std::string where = "track " + std::to_string(number);
    if (!track.is_object()) fail(file, where + " is not an object");
    if (!track.contains("interval") || !track["interval"].is_number()) fail(file, where + " has no \"interval\"");
    const float interval = track["interval"].get<float>();
    if (!(interval >= game::CurveCreator::kMinInterval)) {
        fail(file, where + ": interval " + std::to_string(interval) + " is below the least of 0.1");
    }
    if (interval > game::TrackMapFile::kMaxSampleGap) {
        fail(file, where + ": interval " + std::to_string(interval) + " is above a ball's width of " +
                       std::to_string(game::TrackMapFile::kMaxSampleGap));
    }
    if (!track.contains("controlPoints") || !track["controlPoints"].is_array()) {
        fail(file, where + " has no \"controlPoints\" list");
    }

    game::CurveCreator curve;
    const auto& points = track["controlPoints"];
    for (size_t i = 0; i < points.size(); ++i) {
        curve.EvoPoint.push_back(point(points[i], file, where + ": control point " + std::to_string(i + 1)));
    }
    const int count = curve.EvoPointCount();
    if (count < game::TrackMapFile::kMinControlPoints) {
        fail(file, where + " has " + std::to_string(count) + " control points; a track needs at least 4");
    }
    if ((count - 1) % 3 != 0) {
        fail(file, where + " has " + std::to_string(count) + " control points, which is no whole number of "
                                                               "segments (3k+1 points)");
    }
    bool withZ = false;
    for (int s = 0; s < curve.NumSegments(); ++s) {
        float polygon = 0.f;
        for (int k = 0; k < 3; ++k) polygon += (curve.GetPoint(3 * s + k + 1) - curve.GetPoint(3 * s + k)).length();
        if (polygon > kMaxPolygonSpacings * interval) {
            fail(file, where + ": segment " + std::to_string(s + 1) + " is " + std::to_string(polygon) +
                           " units round its control points; split it (at most " +
                           std::to_string(kMaxPolygonSpacings * interval) + " for this interval)");
        }
    }
    for (const eng::Vec3& p : curve.EvoPoint) withZ = withZ || p.z != 0.f;

    curve.interval = interval;
    curve.CalculateLength(interval, eng::Affine2{});
    if (static_cast<int>(curve.SetOfPoints.size()) < game::TrackMapFile::kMinSamples) {
        fail(file, where + " bakes into fewer than 2 samples: the track is shorter than its interval");
    }

    ordered_json samples = ordered_json::array();
    for (const eng::Vec3& p : curve.SetOfPoints) samples.push_back(pointJson(p, withZ));
    track["length"] = rounded(curve.LengthOfBezier);
    track["samples"] = std::move(samples);
    if (!track.contains("hole")) track["hole"] = pointJson(curve.SetOfPoints.back(), false);
}

// One point (or any list of plain numbers) per line keeps baked maps readable and diffable.
void write(std::ostream& out, const ordered_json& v, int indent) {
    const std::string pad(size_t(indent) * 2, ' '), inner(size_t(indent + 1) * 2, ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out << "{}";
            return;
        }
        out << "{\n";
        size_t i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            out << inner << ordered_json(it.key()).dump() << ": ";
            write(out, it.value(), indent + 1);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << pad << "}";
    } else if (v.is_array()) {
        bool flat = true;
        for (const auto& e : v) flat = flat && e.is_primitive();
        if (flat) {
            out << v.dump(-1, ' ', false);
            return;
        }
        out << "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out << inner;
            write(out, v[i], indent + 1);
            out << (i + 1 < v.size() ? ",\n" : "\n");
        }
        out << pad << "]";
    } else {
        out << v.dump();
    }
}

void bakeFile(const fs::path& in, const fs::path& out) {
    std::ifstream file(in, std::ios::binary);
    if (!file) fail(in, "cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    ordered_json doc;
    try {
        doc = ordered_json::parse(text.str());
    } catch (const ordered_json::exception& e) { // also a number too large for a double
        fail(in, std::string("is not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array()) fail(in, "has no \"tracks\" list");
    auto& tracks = doc["tracks"];
    if (tracks.empty() || tracks.size() > size_t(game::TrackMapFile::kMaxTracks)) {
        fail(in, "has " + std::to_string(tracks.size()) + " tracks; a map has 1 or 2");
    }
    for (size_t i = 0; i < tracks.size(); ++i) bakeTrack(tracks[i], in, int(i) + 1);

    std::ostringstream baked;
    write(baked, doc, 0);
    baked << "\n";
    // Check the result the way the game will read it before replacing anything; what is
    // wrong is named against the file that was edited.
    game::TrackMapFile::parse(baked.str(), in.string());

    fs::path temp = out;
    temp += ".tmp";
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        if (!o) fail(temp, "cannot be written");
        o << baked.str();
        o.flush();
        if (!o) fail(temp, "could not be written completely");
    }
    fs::rename(temp, out);
    std::printf("%s: %zu track(s) baked\n", out.c_str(), tracks.size());
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Bakes the tracks of level maps into evenly spaced samples."};
    std::vector<std::string> files;
    std::string outDir;
    cli.add_option("maps", files, "map files (JSON) to bake")->required();
    cli.add_option("--out", outDir, "write the baked maps into this folder instead of in place");
    CLI11_PARSE(cli, argc, argv);

    int failures = 0;
    for (const std::string& name : files) {
        fs::path in(name);
        fs::path out = outDir.empty() ? in : fs::path(outDir) / in.filename();
        try {
            if (!outDir.empty()) fs::create_directories(outDir);
            bakeFile(in, out);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
