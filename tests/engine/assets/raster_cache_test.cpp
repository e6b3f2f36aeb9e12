// The picture cache on disk: what it gives back is what a fresh raster draws, a changed
// document or size misses, a damaged entry is ignored and written again, and a folder
// that cannot be made leaves the pictures drawn without it. Every test uses its own
// temporary folder; the shared cache has none unless the app sets one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/raster_cache.h"
#include "engine/assets/texture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// 40 x 24 units, so 80 x 48 is an exact doubling while 90 x 40 changes the proportions. The
// see-through circle and the round corners give blended pixels to compare.
constexpr const char* kBadge =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='24'>"
    "<rect x='2' y='2' width='36' height='20' rx='6' fill='#d8a020'/>"
    "<circle cx='20' cy='12' r='7' fill='#3050c0' fill-opacity='0.7'/></svg>";

// Copies row by row and drops any padding between the pitch and the width, so that two pictures
// compare equal by their visible pixels alone.
std::vector<uint32_t> pixelsOf(const Texture& t) {
    std::vector<uint32_t> out;
    for (int y = 0; y < t.height(); ++y) {
        const uint32_t* row = t.pixels() + size_t(y) * size_t(t.pitchPixels());
        out.insert(out.end(), row, row + t.width());
    }
    return out;
}

// A fresh temporary folder used as the shared cache for one test, and no folder after.
class RasterCacheTest : public testing::Test {
protected:
    RasterCacheTest() {
        // The process id keeps test programs running side by side out of each other's folder. Ids
        // are used again in time, so whatever an earlier run left is deleted first.
        folder_ = fs::temp_directory_path() / ("mj_raster_cache_test_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        RasterCache::shared().setFolder(folder_ / "raster");
        RasterCache::shared().setReporter([this](const std::string& line) { reported_.push_back(line); });
    }
    // The shared cache outlives the fixture, and its reporter holds this object's address. Both
    // settings are cleared before reported_ is destroyed and before the folder is deleted.
    ~RasterCacheTest() override {
        RasterCache::shared().setFolder({});
        RasterCache::shared().setReporter(nullptr);
        fs::remove_all(folder_);
    }

    // The pixels of a texture made now from `document` at `width` x `height`.
    static std::vector<uint32_t> drawn(const std::string& document, int width, int height) {
        // A new texture for each call, so a raster kept by an earlier texture cannot answer; the
        // pixels come from the disk entry or from a new drawing. They are copied out while the
        // texture is still alive.
        auto svg = Texture::fromSvg(document, "badge.svg");
        return pixelsOf(svg->rasterFor(width, height));
    }
    // Gives the reference pixels. The folder is taken away for one drawing, so nothing is read
    // from or written to disk, and is then put back for the rest of the test.
    static std::vector<uint32_t> drawnWithoutCache(const std::string& document, int width, int height) {
        const fs::path kept = RasterCache::shared().folder();
        RasterCache::shared().setFolder({});
        std::vector<uint32_t> pixels = drawn(document, width, height);
        RasterCache::shared().setFolder(kept);
        return pixels;
    }
    static fs::path entry(const std::string& document, int width, int height) {
        return RasterCache::shared().entryFile(RasterKey::of(document), width, height);
    }

    fs::path folder_;
    std::vector<std::string> reported_;
};

TEST_F(RasterCacheTest, ADrawnPictureIsKeptAndReadBackWithTheSamePixels) {
    // Drawn before the cache holds anything, so the comparisons below do not measure the cache
    // against itself.
    const std::vector<uint32_t> fresh = drawnWithoutCache(kBadge, 80, 48);
    EXPECT_EQ(drawn(kBadge, 80, 48), fresh);
    ASSERT_TRUE(fs::is_regular_file(entry(kBadge, 80, 48)));

    // Asks the cache directly, which shows that the entry can be read; equal pixels from drawn()
    // could also come from a second drawing. The caller owns the surface and frees it.
    SDL_Surface* back = RasterCache::shared().load(RasterKey::of(kBadge), 80, 48);
    ASSERT_NE(back, nullptr);
    const auto* p = static_cast<const uint32_t*>(back->pixels);
    // Reads the surface as one run of w * h pixels, which relies on rows without padding.
    EXPECT_EQ(std::vector<uint32_t>(p, p + back->w * back->h), fresh);
    SDL_FreeSurface(back);
    // A new texture of the same document (a later start) draws from the entry, also at a
    // size of other proportions than the picture's.
    EXPECT_EQ(drawn(kBadge, 80, 48), fresh);
    const std::vector<uint32_t> wide = drawnWithoutCache(kBadge, 90, 40);
    // The first call at this size draws and stores, the second reads the entry back; both must
    // match the reference.
    EXPECT_EQ(drawn(kBadge, 90, 40), wide);
    EXPECT_EQ(drawn(kBadge, 90, 40), wide);
    EXPECT_TRUE(reported_.empty());
}

TEST_F(RasterCacheTest, AChangedDocumentOrSizeMisses) {
    drawn(kBadge, 80, 48);
    std::string changed = kBadge;
    // The new colour is as long as the old one, so the document keeps its length and only its
    // content can tell the two apart.
    changed.replace(changed.find("#3050c0"), 7, "#c03050");
    struct Case {
        const char* what;
        std::string document;
        int width, height;
        bool hit;
    };
    const Case cases[] = {
        {"the same document and size", kBadge, 80, 48, true},
        {"another width", kBadge, 81, 48, false},
        {"another height", kBadge, 80, 47, false},
        {"a changed document", changed, 80, 48, false},
        {"one byte more", std::string(kBadge) + "\n", 80, 48, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* found = RasterCache::shared().load(RasterKey::of(c.document), c.width, c.height);
        EXPECT_EQ(found != nullptr, c.hit) << c.what;
        if (found) SDL_FreeSurface(found);
    }
    // The changed document draws its own colours, not the cached ones.
    EXPECT_EQ(drawn(changed, 80, 48), drawnWithoutCache(changed, 80, 48));
    // Both documents have entries at the same size by now, and each must get its own back.
    EXPECT_NE(drawn(changed, 80, 48), drawn(kBadge, 80, 48));
}

// Each case goes through the same cycle: draw to store an entry, damage the file, see the load
// refuse it, draw again with correct pixels, and see the load succeed because that drawing
// replaced the entry.
TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredAndWrittenAgain) {
    const std::vector<uint32_t> fresh = drawnWithoutCache(kBadge, 80, 48);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"one pixel changed",
         [](const fs::path& f) {
             // Opened for reading and writing so that the file is not emptied. One byte near the
             // end is overwritten and the length stays the same, so a check of the size alone
             // would not notice.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(std::streamoff(fs::file_size(f) - 5));
             io.put('\x5a');
         }},
        {"bytes added", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "more"; }},
        {"not an entry", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << "<svg/>"; }},
    };
    for (const Case& c : cases) {
        drawn(kBadge, 80, 48);
        const fs::path file = entry(kBadge, 80, 48);
        // Makes sure there is an entry to damage; without it the refused load below would prove
        // nothing.
        ASSERT_TRUE(fs::is_regular_file(file)) << c.what;
        c.damage(file);
        SDL_Surface* found = RasterCache::shared().load(RasterKey::of(kBadge), 80, 48);
        EXPECT_EQ(found, nullptr) << c.what;
        if (found) SDL_FreeSurface(found);
        EXPECT_EQ(drawn(kBadge, 80, 48), fresh) << c.what;
        found = RasterCache::shared().load(RasterKey::of(kBadge), 80, 48);
        ASSERT_NE(found, nullptr) << c.what << ": not written again";
        SDL_FreeSurface(found);
        // The next case has to start without an entry, and the check after the loop expects an
        // empty folder.
        fs::remove(file);
    }
    EXPECT_TRUE(reported_.empty());
    // All entries have been removed by now, so anything still here, such as a temporary file from
    // writing, is a failure.
    for (const auto& left : fs::directory_iterator(folder_ / "raster")) ADD_FAILURE() << "left behind: " << left.path();
}

TEST_F(RasterCacheTest, AFolderThatCannotBeMadeMeansNoDiskCacheAndOneLine) {
    fs::create_directories(folder_);
    // An ordinary file stands where a parent folder would be needed, so "a file/raster" cannot be
    // created.
    std::ofstream(folder_ / "a file") << "in the way";
    const std::vector<uint32_t> fresh = drawnWithoutCache(kBadge, 80, 48);
    const std::vector<uint32_t> smaller = drawnWithoutCache(kBadge, 64, 40);
    RasterCache::shared().setFolder(folder_ / "a file" / "raster");
    EXPECT_EQ(drawn(kBadge, 80, 48), fresh);
    // A second size needs a second drawing, which meets the same unusable folder; the single
    // report expected below shows that the message is not repeated.
    EXPECT_EQ(drawn(kBadge, 64, 40), smaller);
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_NE(reported_[0].find("a file"), std::string::npos) << reported_[0];
}

TEST_F(RasterCacheTest, TheFolderComesFromTheOverrideOrTheUsersCacheDirectory) {
    struct Saved {
        const char* name;
        // No value means the variable was not set, which is different from set but empty; the
        // restore at the end needs to know which it was.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"MJ_RASTER_CACHE", "XDG_CACHE_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        // Copied into a string at once, because the text behind getenv's pointer may change when
        // the variable is set later.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    struct Case {
        const char *override, *xdg, *home;
        fs::path expected;
    };
    // The override is used exactly as given, without the app's name. An empty override counts as
    // none, a relative XDG_CACHE_HOME is passed over in favour of HOME, and with nothing set the
    // result is an empty path, which means no disk cache.
    const Case cases[] = {
        {"/tmp/pictures", "/x/cache", "/home/p", "/tmp/pictures"},
        {nullptr, "/x/cache", "/home/p", "/x/cache/app/raster"},
        {nullptr, "relative/cache", "/home/p", "/home/p/.cache/app/raster"},
        {"", nullptr, "/home/p", "/home/p/.cache/app/raster"},
        {nullptr, nullptr, nullptr, fs::path()},
    };
    auto set = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const Case& c : cases) {
        set("MJ_RASTER_CACHE", c.override);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(RasterCache::defaultFolder("app"), c.expected);
    }
    // Later tests in the same process read the same environment.
    for (const Saved& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

// Runs without the fixture, which would set a folder. It also holds after the fixture's tests,
// since their destructor takes the folder away again.
TEST(RasterCacheShared, HasNoFolderUntilTheAppSetsOne) {
    EXPECT_TRUE(RasterCache::shared().folder().empty());
}

} // namespace
} // namespace eng::test
