/*
 * Checks how an SVG is turned into pixels at requested sizes, and how the texture cache reports
 * files it cannot load. The first test asks one texture for many sizes and counts the rasters it
 * keeps; the second writes good and broken files to a temporary folder and loads them by name
 * without extension.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_error.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_cache.h"

namespace eng::test {
namespace {

constexpr const char* kSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' fill='#00f'/></svg>";

TEST(RenderTexture, SvgGetsExactRastersWhenSteadyAndFewWhileAnimating) {
    auto svg = Texture::fromSvg(kSquare, "square.svg");
    EXPECT_TRUE(svg->isVector());
    EXPECT_EQ(svg->width(), 64);
    const Texture& steady = svg->rasterFor(100, 100);
    EXPECT_EQ(steady.width(), 100);
    EXPECT_EQ(&svg->rasterFor(100, 100), &steady);

    // A pop-in from 80 to 100 pixels over twelve frames.
    const size_t before = svg->rasterCount();
    for (int frame = 0; frame <= 12; ++frame) {
        // Integer division gives whole pixel sizes: frame 1 asks for 81, frame 6 for 90 and frame
        // 12 for 100.
        int size = 80 + frame * 20 / 12;
        const Texture& r = svg->rasterFor(size, size);
        EXPECT_GE(r.width(), size);
        // A raster may be somewhat larger than asked, never smaller: for 80 the limit is int(90.4)
        // + 1 = 91.
        EXPECT_LE(r.width(), int(size * 1.13f) + 1);
    }
    EXPECT_LE(svg->rasterCount() - before, 3u);
    EXPECT_LE(svg->rasterCount(), Texture::kMaxRasters);
    Texture::releaseRetired();
}

TEST(RenderTexture, BrokenFilesAreNamedInTheError) {
    const auto dir = std::filesystem::temp_directory_path() / "mj_render_texture_test";
    std::filesystem::create_directories(dir / "art");
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the cache reads them.
        std::ofstream(dir / "art" / "broken.svg") << "<svg this is not";
        std::ofstream(dir / "art" / "broken2.png") << "not a png";
        std::ofstream(dir / "art" / "good.svg") << kSquare;
    }
    AssetRoot root(dir);
    TextureCache cache(root);
    struct Case {
        const char* name;
        const char* mentions;
    };
    const Case cases[] = {{"art/broken", "broken.svg"}, {"art/broken2", "broken2.png"}, {"art/missing", "missing.png"}};
    for (const Case& c : cases) {
        try {
            cache.get(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    auto good = cache.get("art/good");
    EXPECT_EQ(cache.get("art/good"), good);
    EXPECT_EQ(good->width(), 64);
    // The test's own pointer has to go first, as trim is expected to drop textures that nobody
    // else holds.
    good.reset();
    cache.trim();
    EXPECT_EQ(cache.size(), 0u);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace eng::test
