/*
 * Builds a fallback chain of font faces from fontconfig patterns and serves opened SDL_ttf fonts
 * from it. The constructor settles the chain and keeps a small probe font open per face. faceFor()
 * asks those probes which face has a glyph, and font() opens a face at the size, weight and
 * outline wanted. Both remember their answers in maps without locking, and the library keeps
 * ownership of the fonts it hands out.
 */
#include "engine/assets/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <system_error>

#include "engine/assets/asset_error.h"

namespace eng {

namespace {

struct Found {
    std::filesystem::path path;
    std::string family;
    int index = 0;
};

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

bool findFace(FcConfig* config, const std::string& pattern, Found& out) {
    // A file path bypasses the fontconfig match: the family is the file name without its extension
    // and the index stays 0.
    if (isFile(pattern)) {
        out.path = pattern;
        out.family = std::filesystem::path(pattern).stem().string();
        return true;
    }
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return false;
    // Both substitutions must come before the match: they apply the configured aliases and fill in
    // the defaults FcFontMatch relies on.
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &result);
    bool found = false;
    if (match && result == FcResultMatch) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && isFile(reinterpret_cast<char*>(file))) {
            // The strings belong to match, so they are copied into out before it is destroyed.
            out.path = reinterpret_cast<char*>(file);
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
                out.family = reinterpret_cast<char*>(family);
            }
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
            found = true;
        }
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return found;
}

void ensureTtf() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        throw AssetError(std::string("cannot start the font renderer: ") + TTF_GetError());
    }
}

constexpr int kProbeSize = 16;

} // namespace

std::vector<std::string> FontLibrary::defaultPatterns() {
    // A Latin face first (its glyphs suit the Latin languages best), then CJK.
    return {"DejaVu Sans", "sans-serif:lang=zh-cn"};
}

FontLibrary::FontLibrary(const std::vector<std::string>& patterns) {
    ensureTtf();
    // A configuration of our own, dropped once the faces are found: fontconfig's
    // process-wide one is never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::string tried;
    for (const std::string& pattern : patterns) {
        Found found;
        if (!config || !findFace(config, pattern, found)) {
            tried += " '" + pattern + "'";
            continue;
        }
        bool duplicate = false;
        // fontconfig answers with its nearest match, so two patterns can lead to one face: without
        // a CJK font, the second default may find DejaVu Sans again. Such a face keeps its first
        // place in the chain.
        for (const Face& f : faces_) duplicate = duplicate || (f.path == found.path && f.index == found.index);
        if (duplicate) continue;
        Face face;
        face.path = found.path;
        face.family = found.family;
        face.index = found.index;
        // A real bold face where the family has one; else SDL_ttf emboldens.
        Found bold;
        // The nearest bold match may be the regular face again or another family, so boldPath is
        // set only for a different face of the same family.
        if (!isFile(pattern) && findFace(config, pattern + ":weight=bold", bold) &&
            !(bold.path == found.path && bold.index == found.index) && bold.family == found.family) {
            face.boldPath = bold.path;
            face.boldIndex = bold.index;
        }
        face.probe = TTF_OpenFontIndex(face.path.c_str(), kProbeSize, face.index);
        if (!face.probe) {
            tried += " '" + pattern + "' (" + face.path.string() + ": " + TTF_GetError() + ")";
            continue;
        }
        faces_.push_back(std::move(face));
    }
    if (config) FcConfigDestroy(config);
    // A pattern that fails is only noted; the throw needs an empty chain, so no probe is open at
    // this point.
    if (faces_.empty()) throw AssetError("no font found for any of:" + tried);
}

FontLibrary::~FontLibrary() {
    // Once SDL_ttf has been shut down, its fonts must no longer be closed.
    if (!TTF_WasInit()) return;
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    for (Face& f : faces_) TTF_CloseFont(f.probe);
}

FontLibrary& FontLibrary::shared() {
    // Left open for the life of the process: fonts are closed by TTF_Quit at exit.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

int FontLibrary::faceFor(char32_t codepoint) {
    if (auto it = faceOfGlyph_.find(codepoint); it != faceOfGlyph_.end()) return it->second;
    int face = -1;
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (TTF_GlyphIsProvided32(faces_[i].probe, uint32_t(codepoint))) {
            face = int(i);
            break;
        }
    }
    // -1 is remembered too, so a codepoint without a glyph is not probed again.
    faceOfGlyph_.emplace(codepoint, int8_t(face));
    return face;
}

TTF_Font* FontLibrary::font(size_t face, int pixelSize, bool bold, int outline) {
    if (face >= faces_.size()) return nullptr;
    pixelSize = std::max(pixelSize, 1);
    outline = std::max(outline, 0);
    // Each property has its own bits: face 1, size 32, bold and outline 2 give 0x10020010002.
    uint64_t key = (uint64_t(face) << 40) | (uint64_t(pixelSize & 0xffff) << 24) | (uint64_t(bold) << 16) |
                   uint64_t(outline & 0xffff);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const Face& f = faces_[face];
    const bool ownBold = bold && !f.boldPath.empty();
    TTF_Font* font = ownBold ? TTF_OpenFontIndex(f.boldPath.c_str(), pixelSize, f.boldIndex)
                             : TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
    if (font) {
        // A real bold face is already heavy; styling it as well would embolden it twice.
        if (bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A null from a failed open is stored as well, so later calls do not try the file again.
    fonts_.emplace(key, font);
    return font;
}

} // namespace eng
