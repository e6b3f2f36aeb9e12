// The faces texts are drawn with, found through fontconfig: a Latin face, then a CJK
// face, tried glyph by glyph. Fonts open per face, pixel size, weight and outline.
//
//   FontLibrary& fonts = FontLibrary::shared();
//   int face = fonts.faceFor(U'中');              // 1: the CJK face
//   TTF_Font* f = fonts.font(face, 32, false, 0);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontLibrary {
public:
    // The usual fallback chain of fontconfig patterns.
    static std::vector<std::string> defaultPatterns();

    // Resolves each pattern through fontconfig (or takes it as a file path when it
    // names an existing file); a chain where nothing resolves throws AssetError.
    explicit FontLibrary(const std::vector<std::string>& patterns = defaultPatterns());
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The process-wide library; initialises SDL_ttf on first use.
    static FontLibrary& shared();

    size_t faceCount() const { return faces_.size(); }
    const std::filesystem::path& facePath(size_t face) const { return faces_[face].path; }
    const std::string& faceFamily(size_t face) const { return faces_[face].family; }

    // The first face in the chain that has a glyph for `codepoint`; -1 when none does
    // (drawn as the first face's missing-glyph box).
    int faceFor(char32_t codepoint);
    // Opened on first use; null only when the file cannot be read.
    TTF_Font* font(size_t face, int pixelSize, bool bold, int outline);

private:
    struct Face {
        std::filesystem::path path;
        std::string family;
        int index = 0; // face within a collection (.ttc)
        std::filesystem::path boldPath; // its bold face, when the family has one
        int boldIndex = 0;
        TTF_Font* probe = nullptr;
    };
    std::vector<Face> faces_;
    std::unordered_map<char32_t, int8_t> faceOfGlyph_;
    std::unordered_map<uint64_t, TTF_Font*> fonts_;
};

} // namespace eng
