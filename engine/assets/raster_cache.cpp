/*
 * Keeps rasterised pictures on disk, one file per document and size, each a fixed header followed
 * by raw pixels. RasterKey::of() condenses a document, entryFile() names the file from part of
 * that key, and load() checks the whole key against the header before it accepts the pixels.
 * store() makes the folder on first use, writes under a temporary name and renames. A folder that
 * cannot be made turns off both loading and storing until setFolder() is called again.
 */
#include "engine/assets/raster_cache.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace eng {

namespace {

// 2: pictures fill the size asked for (entries of 1 kept their proportions, with a
// part-covered last column, and are drawn again).
constexpr char kMagic[8] = {'M', 'J', 'R', 'A', 'S', 'T', '2', '\n'};

// An entry: this header, then width * height pixels (ARGB8888, rows top to bottom). The
// size asked for names the entry; the picture keeps its own proportions inside it.
struct EntryHeader {
    // The header is written as raw memory in the machine's own byte order, so a change to its
    // fields or to the meaning of the pixels needs a new kMagic.
    char magic[8];
    uint32_t askedWidth;
    uint32_t askedHeight;
    uint32_t width;
    uint32_t height;
    uint64_t hash;
    uint64_t check;
    uint64_t length;
    uint64_t pixelSum; // pixelSum() of the pixels, so a torn or altered entry reads as a miss
};

uint64_t fnv1a(std::string_view bytes, uint64_t basis) {
    uint64_t h = basis;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// A word at a time: a 750x1334 picture sums in well under a millisecond.
uint64_t pixelSum(const uint8_t* bytes, size_t count) {
    // The count seeds the sum, so buffers of different lengths start apart. A 3x1 picture has 12
    // bytes: one 8-byte word, then 4 single bytes.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ count;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 29;
    }
    for (; i < count; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

// Without padding between rows, the pixels can be read, written and summed as one block.
bool isArgbPacked(const SDL_Surface& s) {
    return s.format->format == SDL_PIXELFORMAT_ARGB8888 && s.pitch == s.w * 4;
}

std::string hex(uint64_t v) {
    // Room for 16 digits and the closing NUL; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

std::atomic<uint64_t> tempCounter{0};

} // namespace

RasterKey RasterKey::of(std::string_view document) {
    // The two hashes differ only in their starting value. The file name uses the first alone;
    // load() compares all three fields, so documents that share just the first hash miss.
    return {fnv1a(document, 0xcbf29ce484222325ull), fnv1a(document, 0x84222325cbf29ce4ull), document.size()};
}

std::filesystem::path RasterCache::defaultFolder(std::string_view appFolder) {
    if (const char* set = std::getenv("MJ_RASTER_CACHE"); set && *set) return set;
    std::filesystem::path base;
    // A relative XDG_CACHE_HOME is ignored, as the XDG rules ask, and HOME is used instead.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".cache";
    else return {};
    return base / appFolder / "raster";
}

RasterCache& RasterCache::shared() {
    static RasterCache cache({});
    return cache;
}

void RasterCache::setFolder(std::filesystem::path folder) {
    folder_ = std::move(folder);
    // Both flags describe the old folder; clearing them gives the new one its own attempt.
    folderReady_ = false;
    folderFailed_ = false;
}

std::filesystem::path RasterCache::entryFile(const RasterKey& key, int width, int height) const {
    return folder_ / (hex(key.hash) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".raster");
}

void RasterCache::report(const std::string& line) const {
    if (report_) report_(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

SDL_Surface* RasterCache::load(const RasterKey& key, int width, int height) const {
    if (folder_.empty() || folderFailed_ || width <= 0 || height <= 0) return nullptr;
    std::FILE* in = std::fopen(entryFile(key, width, height).c_str(), "rb");
    if (!in) return nullptr;
    EntryHeader header{};
    SDL_Surface* surface = nullptr;
    // The fields are checked before the surface is made, so a damaged header cannot ask for a
    // picture larger than width x height.
    const bool headerFits = std::fread(&header, sizeof header, 1, in) == 1 &&
                            std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
                            header.askedWidth == uint32_t(width) && header.askedHeight == uint32_t(height) &&
                            header.width > 0 && header.width <= header.askedWidth && header.height > 0 &&
                            header.height <= header.askedHeight && header.hash == key.hash &&
                            header.check == key.check && header.length == key.length;
    if (headerFits) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, int(header.width), int(header.height), 32, SDL_PIXELFORMAT_ARGB8888);
    }
    bool whole = false;
    if (surface && isArgbPacked(*surface)) {
        const size_t bytes = size_t(header.width) * size_t(header.height) * 4;
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        // A short file, an extra byte after the pixels or a wrong sum each reject the entry.
        whole = std::fread(pixels, 1, bytes, in) == bytes && std::fgetc(in) == EOF &&
                pixelSum(pixels, bytes) == header.pixelSum;
    }
    std::fclose(in);
    if (!whole && surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

void RasterCache::store(const RasterKey& key, int width, int height, const SDL_Surface& pixels) {
    if (folder_.empty() || folderFailed_ || !isArgbPacked(pixels) || width <= 0 || height <= 0) return;
    if (!folderReady_) {
        std::error_code error;
        std::filesystem::create_directories(folder_, error);
        if (error || !std::filesystem::is_directory(folder_, error)) {
            // From here load() and store() return at once, so the report appears once per folder
            // set.
            folderFailed_ = true;
            report("picture cache folder " + folder_.string() + " cannot be made (" +
                   (error ? error.message() : std::string("not a folder")) +
                   "): pictures are rasterised again on every start");
            return;
        }
        folderReady_ = true;
    }
    const std::filesystem::path file = entryFile(key, width, height);
    // The process id separates processes and the counter separates stores within one. The
    // temporary file sits in the same folder, so the rename can replace an older entry in one step
    // and readers see no half-written file.
    const std::filesystem::path temp =
        file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));
    const size_t bytes = size_t(pixels.w) * size_t(pixels.h) * 4;
    const auto* data = static_cast<const uint8_t*>(pixels.pixels);
    EntryHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.askedWidth = uint32_t(width);
    header.askedHeight = uint32_t(height);
    header.width = uint32_t(pixels.w);
    header.height = uint32_t(pixels.h);
    header.hash = key.hash;
    header.check = key.check;
    header.length = key.length;
    header.pixelSum = pixelSum(data, bytes);
    bool written = false;
    if (std::FILE* out = std::fopen(temp.c_str(), "wb")) {
        written = std::fwrite(&header, sizeof header, 1, out) == 1 && std::fwrite(data, 1, bytes, out) == bytes;
        // fclose is called first so the file is closed even after a failed write; it also flushes,
        // and a full disk may only show there.
        written = std::fclose(out) == 0 && written;
    }
    std::error_code error;
    if (written) std::filesystem::rename(temp, file, error);
    if (!written || error) {
        // folderFailed_ stays unset here, so later stores still try.
        std::filesystem::remove(temp, error);
        report("picture cache entry " + file.string() + " could not be written; it is rasterised again next time");
    }
}

} // namespace eng
