#include "engine/assets/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/assets/asset_error.h"
#include "engine/assets/raster_cache.h"

namespace eng {

namespace {

constexpr double kRasterStep = 1.125; // vector sizes are rasterised on this ladder
constexpr int kMaxRasterSide = 4096;

SDL_Surface* toArgb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// The rung of the ladder at or above `scale`.
double stepUp(double scale) {
    double k = std::ceil(std::log(scale) / std::log(kRasterStep) - 1e-6);
    return std::pow(kRasterStep, k);
}

std::vector<std::shared_ptr<Texture>>& retired() {
    static std::vector<std::shared_ptr<Texture>> list;
    return list;
}

// The number in attribute `name` of the tag `tag` ("" when absent).
std::string attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            size_t open = tag.find_first_of("\"'", eq);
            if (open == std::string_view::npos) return {};
            size_t close = tag.find(tag[open], open + 1);
            if (close == std::string_view::npos) return {};
            return std::string(tag.substr(open + 1, close - open - 1));
        }
        at = eq;
    }
    return {};
}

// Why a document cannot be an image, or empty when it looks like one: an <svg> element,
// closed, with a size (width and height, or a viewBox). SDL_image is only asked about
// documents that pass, as it keeps the bytes of one it fails to parse.
std::string svgProblem(std::string_view doc) {
    size_t open = doc.find("<svg");
    if (open == std::string_view::npos) return "no <svg> element";
    size_t end = doc.find('>', open);
    if (end == std::string_view::npos) return "the <svg> element is not closed";
    if (doc.find("</svg>") == std::string_view::npos && doc[end - 1] != '/') return "no </svg> at the end";
    std::string_view tag = doc.substr(open, end - open);
    auto positive = [](const std::string& v) { return !v.empty() && std::strtod(v.c_str(), nullptr) > 0.0; };
    std::string box = attribute(tag, "viewBox");
    double bx = 0, by = 0, bw = 0, bh = 0;
    bool hasBox = !box.empty() && std::sscanf(box.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &bx, &by, &bw, &bh) == 4 &&
                  bw > 0 && bh > 0;
    if (!hasBox && !(positive(attribute(tag, "width")) && positive(attribute(tag, "height")))) {
        return "the <svg> element has no size (give width and height, or a viewBox)";
    }
    return {};
}

// A length nanosvg reads as plain pixels ("64", "64.5", "64px"), else 0.
double plainPixels(const std::string& value) {
    const char* begin = value.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !(v > 0.0)) return 0.0;
    std::string_view rest(end);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return rest.empty() || rest == "px" ? v : 0.0;
}

// The size SDL_image gives the document when asked for its own: width and height, each
// from its attribute or else from the viewBox, rounded up. 0 x 0 when a length has units
// we do not convert (the document is then rasterised once to learn it).
std::pair<int, int> naturalSize(std::string_view doc) {
    const size_t open = doc.find("<svg");
    const std::string_view tag = doc.substr(open, doc.find('>', open) - open);
    double bw = 0, bh = 0, bx = 0, by = 0;
    const std::string box = attribute(tag, "viewBox");
    if (box.empty() || std::sscanf(box.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &bx, &by, &bw, &bh) != 4) bw = bh = 0;
    auto side = [&](const char* name, double fromBox) {
        const std::string given = attribute(tag, name);
        if (given.empty()) return fromBox > 0 ? fromBox : 0.0;
        return plainPixels(given);
    };
    const double w = side("width", bw), h = side("height", bh);
    if (!(w > 0) || !(h > 0)) return {0, 0};
    return {int(std::ceil(float(w))), int(std::ceil(float(h)))};
}

// The document set to fill exactly `width` x `height`. Asked for a size of another shape,
// SDL_image keeps the picture's proportions and rounds its size up, which leaves the last
// column or row part-covered: a faint line along the edge of a picture stretched over
// the screen. Its parser takes the last of a repeated attribute, so these are appended.
std::string fillingDocument(std::string_view doc, int width, int height, int naturalWidth, int naturalHeight) {
    const size_t open = doc.find("<svg");
    size_t end = doc.find('>', open);
    if (doc[end - 1] == '/') --end;
    std::string added = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                        "\" preserveAspectRatio=\"none\"";
    // Without a viewBox there is nothing to stretch: the drawing keeps its own units.
    if (attribute(doc.substr(open, end - open), "viewBox").empty()) {
        added += " viewBox=\"0 0 " + std::to_string(naturalWidth) + " " + std::to_string(naturalHeight) + "\"";
    }
    std::string sized;
    sized.reserve(doc.size() + added.size());
    sized.append(doc.substr(0, end)).append(added).append(doc.substr(end));
    return sized;
}

// Transparent pixels for a document that would not rasterise at all.
const Texture& emptyRaster() {
    static const std::shared_ptr<Texture> empty = Texture::blank(1, 1, "empty raster");
    return *empty;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError("cannot read image " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

Texture::~Texture() {
    if (upload_.owner) upload_.owner->textureDestroyed(*this);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".svg") {
        try {
            return fromSvg(readFile(file), file.string());
        } catch (const AssetError& e) {
            throw AssetError(std::string(e.what()));
        }
    }
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw AssetError("cannot load image " + file.string() + ": " + IMG_GetError());
    return fromSurface(surface, file.string());
}

std::shared_ptr<Texture> Texture::fromSvg(std::string document, std::string name) {
    if (std::string problem = svgProblem(document); !problem.empty()) {
        throw AssetError("cannot read SVG image " + name + ": " + problem);
    }
    auto texture = std::shared_ptr<Texture>(new Texture());
    texture->name_ = std::move(name);
    texture->rasterKey_ = RasterKey::of(document);
    // Rasterised when first drawn, at the size it is drawn: a picture loaded but not
    // shown costs nothing but its document.
    const auto [width, height] = naturalSize(document);
    if (width > 0 && height > 0) {
        texture->svg_ = std::move(document);
        texture->width_ = width;
        texture->height_ = height;
        return texture;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(document.data(), int(document.size()));
    SDL_Surface* natural = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!natural || natural->w <= 0 || natural->h <= 0) {
        if (natural) SDL_FreeSurface(natural);
        throw AssetError("cannot read SVG image " + texture->name_ + ": " + IMG_GetError());
    }
    texture->svg_ = std::move(document);
    texture->width_ = natural->w;
    texture->height_ = natural->h;
    // Rasterised to learn its size, so the document's own size is the first raster.
    Raster raster;
    raster.width = natural->w;
    raster.height = natural->h;
    raster.texture = fromSurface(natural, texture->name_ + "@" + std::to_string(natural->w) + "x" +
                                              std::to_string(natural->h));
    texture->rasters_.push_back(std::move(raster));
    return texture;
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) throw AssetError("no pixels for image " + name);
    surface = toArgb(surface);
    if (!surface) throw AssetError("cannot convert image " + name + ": " + SDL_GetError());
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    auto texture = std::shared_ptr<Texture>(new Texture());
    texture->name_ = std::move(name);
    texture->surface_ = surface;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    return texture;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const uint32_t* argb, std::string name) {
    auto texture = blank(width, height, std::move(name));
    uint32_t* row = texture->pixels();
    for (int y = 0; y < height; ++y) {
        std::memcpy(row + size_t(y) * size_t(texture->pitchPixels()), argb + size_t(y) * size_t(width),
                    size_t(width) * 4);
    }
    return texture;
}

std::shared_ptr<Texture> Texture::blank(int width, int height, std::string name) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw AssetError("cannot make image " + name + ": " + SDL_GetError());
    SDL_FillRect(surface, nullptr, 0);
    return fromSurface(surface, std::move(name));
}

void Texture::releaseRetired() { retired().clear(); }

void Texture::retire(std::shared_ptr<Texture> texture) {
    if (texture) retired().push_back(std::move(texture));
}

uint32_t* Texture::pixels() const { return surface_ ? static_cast<uint32_t*>(surface_->pixels) : nullptr; }

int Texture::pitchPixels() const { return surface_ ? surface_->pitch / 4 : 0; }

const Texture& Texture::rasterFor(int width, int height) const {
    if (!isVector()) return *this;
    width = std::clamp(width, 1, kMaxRasterSide);
    height = std::clamp(height, 1, kMaxRasterSide);
    bool steady = lastWidth_ == 0 || (width == lastWidth_ && height == lastHeight_);
    lastWidth_ = width;
    lastHeight_ = height;
    int w = width, h = height;
    if (!steady) {
        w = std::clamp(int(std::ceil(width_ * stepUp(width / double(width_)) - 1e-3)), width, kMaxRasterSide);
        h = std::clamp(int(std::ceil(height_ * stepUp(height / double(height_)) - 1e-3)), height, kMaxRasterSide);
    }
    ++rasterClock_;
    for (Raster& r : rasters_) {
        if (r.width == w && r.height == h) {
            r.lastUse = rasterClock_;
            return *r.texture;
        }
    }
    // A size rasterised on an earlier start is read back; a new one is kept for the next.
    SDL_Surface* surface = RasterCache::shared().load(rasterKey_, w, h);
    std::shared_ptr<Texture> made;
    if (surface) {
        made = fromSurface(surface, name_ + "@" + std::to_string(w) + "x" + std::to_string(h));
    } else {
        const std::string sized = fillingDocument(svg_, w, h, width_, height_);
        SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), int(sized.size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!surface) {
            // It passed its checks at load, so this is memory; draw the latest size we have.
            if (rasters_.empty()) return emptyRaster();
            return *std::max_element(rasters_.begin(), rasters_.end(), [](const Raster& a, const Raster& b) {
                        return a.lastUse < b.lastUse;
                    })->texture;
        }
        made = fromSurface(surface, name_ + "@" + std::to_string(w) + "x" + std::to_string(h));
        RasterCache::shared().store(rasterKey_, w, h, *made->surface());
    }
    if (rasters_.size() >= kMaxRasters) {
        auto oldest = std::min_element(rasters_.begin(), rasters_.end(),
                                       [](const Raster& a, const Raster& b) { return a.lastUse < b.lastUse; });
        retired().push_back(std::move(oldest->texture));
        rasters_.erase(oldest);
    }
    Raster raster;
    raster.width = w;
    raster.height = h;
    raster.lastUse = rasterClock_;
    raster.texture = std::move(made);
    rasters_.push_back(std::move(raster));
    return *rasters_.back().texture;
}

} // namespace eng
