// Draws the game's icon (an SVG) as the PNG sizes a desktop's icon theme asks for, run by
// the build into <build>/icons/<N>x<N>/apps/<name>.png.
//
//   make_icon --svg desktop/marble-journey.svg --out build/icons --sizes 16 32 48
#include <CLI/CLI.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Reads the SVG once and draws it afresh for each size, so small icons are rendered from the
// vector shapes and not scaled down from a larger picture. The first failure ends the program with
// 1, which lets the build notice; sizes already written stay on disk.
int main(int argc, char** argv) {
    std::string svg;
    std::string out;
    std::vector<int> sizes;
    CLI::App cli{"Draws the game's icon as PNG files of the given sizes."};
    cli.add_option("--svg", svg, "the icon's SVG")->required()->check(CLI::ExistingFile);
    cli.add_option("--out", out, "folder to write into (<N>x<N>/apps/ below it)")->required();
    cli.add_option("--sizes", sizes, "pixel sizes, e.g. 16 32 48")->required()->check(CLI::Range(8, 1024));
    // Returns from main here when the arguments are wrong or only help was asked for.
    CLI11_PARSE(cli, argc, argv);

    std::ifstream in(svg, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string document = text.str();
    // The icon takes the SVG's name: marble-journey.svg at size 48 goes to
    // 48x48/apps/marble-journey.png below the output folder.
    const std::string name = std::filesystem::path(svg).stem().string();
    for (const int size : sizes) {
        // The stream reads document's bytes in place, so document must outlive it. Each size opens
        // a new one, starting again at the first byte.
        SDL_RWops* rw = SDL_RWFromConstMem(document.data(), int(document.size()));
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!surface) {
            std::fprintf(stderr, "make_icon: %s cannot be drawn at %d px: %s\n", svg.c_str(), size, IMG_GetError());
            return 1;
        }
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(out) / sizeName / "apps";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        // The result is kept so that the surface is freed on both paths before the check.
        const int saved = IMG_SavePNG(surface, file.c_str());
        SDL_FreeSurface(surface);
        if (saved != 0) {
            std::fprintf(stderr, "make_icon: cannot write %s: %s\n", file.c_str(), IMG_GetError());
            return 1;
        }
    }
    std::printf("make_icon: %zu sizes of %s in %s\n", sizes.size(), name.c_str(), out.c_str());
    return 0;
}
