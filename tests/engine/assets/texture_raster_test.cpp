// Vector pictures are rasterised when first drawn, not when loaded, and the size read
// from the document is the one SDL_image gives it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/asset_root.h"
#include "engine/assets/texture.h"

namespace eng::test {
namespace {

// The document's own size as SDL_image rasterises it.
std::pair<int, int> sdlImageSize(const std::string& document) {
    // SDL reads straight from the string's memory without copying it, so the document has to
    // outlive the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), int(document.size()));
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    // The SVG loader leaves the stream open, so it is closed here, whether or not a surface came
    // back.
    SDL_RWclose(rw);
    if (!s) return {0, 0};
    std::pair<int, int> size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

TEST(TextureRaster, ALoadedPictureIsRasterisedOnlyWhenDrawn) {
    auto svg = Texture::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='750' height='1334'>"
                                "<rect width='750' height='1334' fill='#284'/></svg>",
                                "screen.svg");
    // The count is read before and after the size, and only rasterFor() raises it: the size must
    // come from the document's text, without drawing.
    EXPECT_EQ(svg->rasterCount(), 0u);
    EXPECT_EQ(svg->width(), 750);
    EXPECT_EQ(svg->height(), 1334);
    const Texture& drawn = svg->rasterFor(375, 667);
    EXPECT_EQ(svg->rasterCount(), 1u);
    EXPECT_EQ(drawn.width(), 375);
    // The short colour #284 doubles each digit to 22 88 44, and the opaque alpha goes in the top
    // byte.
    EXPECT_EQ(drawn.pixels()[0], 0xff228844u);
}

TEST(TextureRaster, TheDocumentsSizeIsTheOneSdlImageGivesIt) {
    // Covers the ways a size can be written: plain numbers, a viewBox alone, px and inch units,
    // fractions that have to be rounded the same way, a size that differs from the viewBox, one
    // side missing, and double quotes with line breaks between attributes.
    const char* documents[] = {
        "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='32'><rect width='9' height='9'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 30'><rect width='9' height='9'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='120px' height='80px'><rect width='9' height='9'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='40.5' height='20.2'><rect width='9' height='9'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='200' viewBox='0 0 160 100'><rect/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='90' viewBox='0 0 30 60'><rect width='9' height='9'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='1in'><rect width='9' height='9'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg'\n  width=\"48\"\n  height=\"24\"><rect width='9' height='9'/></svg>",
    };
    for (const char* document : documents) {
        auto svg = Texture::fromSvg(document, "case.svg");
        EXPECT_EQ(std::make_pair(svg->width(), svg->height()), sdlImageSize(document)) << document;
    }
    // And every picture the game ships.
    int shipped = 0;
    // Searches the global asset root, so that has to lead to a folder with pictures before this
    // test runs.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetRoot::global().folder())) {
        if (entry.path().extension() != ".svg") continue;
        // The bytes are read separately for SDL_image, while the texture loads the same file by
        // its path.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto svg = Texture::load(entry.path());
        EXPECT_EQ(std::make_pair(svg->width(), svg->height()), sdlImageSize(text.str())) << entry.path();
        ++shipped;
    }
    // Without this, a folder holding no pictures would pass with nothing compared.
    EXPECT_GT(shipped, 0);
}

// A picture drawn at another shape than its own (a landscape stretched over a screen
// a little wider than 9:16) fills every pixel of its raster, edges included.
TEST(TextureRaster, APictureDrawnAtAnotherShapeFillsItsWholeRaster) {
    struct Case {
        const char* what;
        const char* document;
        int width, height;
    };
    // Scaling both sides by one factor would leave gaps here. For 90 x 30, a 40 x 20 picture
    // scaled by 1.5 is 60 wide and misses 30 columns. For 918 x 1632 the factor 1632 / 1334 gives
    // a width of about 917.5, so just the edge column would be partly covered.
    const Case cases[] = {
        {"a 9:16-ish landscape, larger", "<svg xmlns='http://www.w3.org/2000/svg' width='750' height='1334' "
                                         "viewBox='0 0 750 1334'><rect width='750' height='1334' fill='#284'/></svg>",
         918, 1632},
        {"the same, one column wider", "<svg xmlns='http://www.w3.org/2000/svg' width='750' height='1334' "
                                       "viewBox='0 0 750 1334'><rect width='750' height='1334' fill='#284'/></svg>",
         451, 800},
        {"no viewBox, wider and flatter", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                                          "<rect width='40' height='20' fill='#284'/></svg>",
         90, 30},
        {"a viewBox only, taller", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 30'>"
                                   "<rect width='30' height='30' fill='#284'/></svg>",
         24, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto svg = Texture::fromSvg(c.document, "case.svg");
        const Texture& raster = svg->rasterFor(c.width, c.height);
        // The loops below index by the requested size, so a raster of another size has to end the
        // test here.
        ASSERT_EQ(raster.width(), c.width);
        ASSERT_EQ(raster.height(), c.height);
        int unfilled = 0;
        for (int y = 0; y < c.height; ++y) {
            // Any difference from the opaque fill counts, so a blended edge pixel fails just as an
            // empty one does.
            for (int x = 0; x < c.width; ++x) unfilled += raster.pixels()[y * raster.pitchPixels() + x] != 0xff228844u;
        }
        EXPECT_EQ(unfilled, 0);
    }
}

} // namespace
} // namespace eng::test
