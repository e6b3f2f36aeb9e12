// Pictures already rasterised, kept on disk between runs: a vector document's pixels at
// one size, found again by the document's content and that size, so a later start reads
// them instead of rasterising again. Entries are written to a temporary file and renamed
// into place; a damaged or unreadable entry is a miss and is written again. A folder
// that cannot be made means no disk cache for the run (logged once).
//
//   RasterCache::shared().setFolder(RasterCache::defaultFolder("marble-journey")); // the app, at start
//   RasterCache::shared().setFolder(testFolder);                                   // tests and benchmarks
//   RasterKey key = RasterKey::of(document);
//   if (SDL_Surface* hit = RasterCache::shared().load(key, 750, 1334)) use(hit);
//   else RasterCache::shared().store(key, 750, 1334, *rasterised);
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng {

// What identifies a document: its length and two independent hashes of its bytes.
struct RasterKey {
    uint64_t hash = 0;
    uint64_t check = 0;
    uint64_t length = 0;

    static RasterKey of(std::string_view document);
};

class RasterCache {
public:
    // The folder of an app's run: $MJ_RASTER_CACHE when set, else <$XDG_CACHE_HOME or
    // ~/.cache>/<appFolder>/raster; empty when none of them is known.
    static std::filesystem::path defaultFolder(std::string_view appFolder);
    // The process-wide cache that textures use: no folder (nothing kept on disk) until
    // the app sets one, so tests never touch the player's cache.
    static RasterCache& shared();

    explicit RasterCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Uses `folder` from now on (made on the first store); empty means no disk cache.
    void setFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    // Where problems go (one line each); stderr when not set.
    void setReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }

    // The pixels stored for `key` asked for at `width` x `height` (ARGB8888, at most that
    // size; the caller owns the surface), or null when
    // there are none or they do not read back whole.
    SDL_Surface* load(const RasterKey& key, int width, int height) const;
    // Keeps `pixels` (ARGB8888) rasterised for `key` at `width` x `height`; failures are
    // reported, not thrown.
    void store(const RasterKey& key, int width, int height, const SDL_Surface& pixels);

    // The file an entry lives in.
    std::filesystem::path entryFile(const RasterKey& key, int width, int height) const;

private:
    void report(const std::string& line) const;

    std::filesystem::path folder_;
    bool folderReady_ = false;  // made (or found) since the last setFolder
    bool folderFailed_ = false; // could not be made: no disk cache, said once
    std::function<void(const std::string&)> report_;
};

} // namespace eng
