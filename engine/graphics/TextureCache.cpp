#include "engine/graphics/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SvgInfo.h"

namespace dusk {

namespace {

constexpr int kPlaceholderSize = 64;
constexpr float kBucketStep = 1.25f;
constexpr int kMaxTextureSide = 4096;

// Rasterised sizes grow in 25 % steps, so a zoom re-rasterises a picture only
// every few frames of zooming and the cache stays small.
int BucketOf(float pixels) {
    float p = std::clamp(pixels, 1.0f, static_cast<float>(kMaxTextureSide));
    return static_cast<int>(std::ceil(std::log(p) / std::log(kBucketStep) - 1e-4f));
}
float BucketSize(int bucket) {
    return std::min(static_cast<float>(kMaxTextureSide),
                    std::pow(kBucketStep, static_cast<float>(bucket)));
}

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

void Whiten(SDL_Surface* s) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(s);
}

}  // namespace

TextureCache::TextureCache(Renderer& renderer, std::string assetsRoot)
    : _renderer(renderer),
      _root(assetsRoot.empty() ? DefaultAssetsRoot() : std::move(assetsRoot)) {}

TextureCache::~TextureCache() = default;

std::string TextureCache::DefaultAssetsRoot() {
    if (const char* env = std::getenv("DUSKTOWN_ASSETS"); env && *env) return env;
    std::error_code ec;
#ifdef DUSKTOWN_SOURCE_ASSETS_DIR
    if (std::filesystem::is_directory(DUSKTOWN_SOURCE_ASSETS_DIR, ec))
        return DUSKTOWN_SOURCE_ASSETS_DIR;
#endif
#ifdef DUSKTOWN_INSTALLED_ASSETS_DIR
    if (std::filesystem::is_directory(DUSKTOWN_INSTALLED_ASSETS_DIR, ec))
        return DUSKTOWN_INSTALLED_ASSETS_DIR;
#endif
    return "assets";
}

void TextureCache::SetAssetsRoot(std::string root) {
    _root = std::move(root);
    _info.clear();
    _missing.clear();
    Clear();
}

void TextureCache::Clear() {
    _textures.clear();
    _placeholder.reset();
}

std::string TextureCache::FileFor(std::string_view path) const {
    std::string p(path);
    while (!p.empty() && (p.front() == '/' || p.front() == '\\')) p.erase(0, 1);
    if (!p.ends_with(".svg")) p += ".svg";
    return _root + "/sprites/" + p;
}

void TextureCache::ReportMissing(std::string_view path, std::string_view why) {
    if (_missing.emplace(path).second)
        Log::Warning("Textures", "picture \"{}\" {}; drawing a placeholder", path, why);
}

const SpriteInfo& TextureCache::Info(std::string_view path) {
    _keyScratch.assign(path);
    if (auto it = _info.find(_keyScratch); it != _info.end()) return it->second;
    SpriteInfo info;
    std::string file = FileFor(path);
    if (auto size = SvgInfo::ReadSize(file)) {
        info.found = true;
        info.size = *size;
    } else {
        std::error_code ec;
        ReportMissing(path,
                      std::filesystem::exists(file, ec) ? "has no readable size" : "is missing");
        info.size = {static_cast<float>(kPlaceholderSize), static_cast<float>(kPlaceholderSize)};
    }
    return _info.emplace(std::string(path), info).first->second;
}

SpriteInfo TextureCache::LookUp(std::string_view path) {
    if (World::HasCurrent())
        if (auto* render = World::Current().GetService<RenderService>())
            return render->Textures().Info(path);
    // The files do not change while the program runs: read each once.
    static std::mutex mutex;
    static std::unordered_map<std::string, SpriteInfo> known;
    std::lock_guard lock(mutex);
    std::string key(path);
    if (auto it = known.find(key); it != known.end()) return it->second;
    SpriteInfo info;
    std::string p = key;
    if (!p.ends_with(".svg")) p += ".svg";
    if (auto size = SvgInfo::ReadSize(DefaultAssetsRoot() + "/sprites/" + p)) {
        info.found = true;
        info.size = *size;
    } else {
        info.size = {static_cast<float>(kPlaceholderSize), static_cast<float>(kPlaceholderSize)};
    }
    return known.emplace(std::move(key), info).first->second;
}

const Texture& TextureCache::Placeholder() {
    if (_placeholder) return *_placeholder;
    SDL_Surface* s = nullptr;
    if (_renderer.NeedsPixels()) {
        s = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32,
                                           SDL_PIXELFORMAT_RGBA32);
        if (s) {
            const int cell = kPlaceholderSize / 8;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    SDL_Rect r{x * cell, y * cell, cell, cell};
                    bool magenta = (x + y) % 2 == 0;
                    SDL_FillRect(
                        s, &r,
                        SDL_MapRGBA(s->format, magenta ? 255 : 0, 0, magenta ? 255 : 0, 255));
                }
        }
    }
    _placeholder = _renderer.CreateTexture(s, kPlaceholderSize, kPlaceholderSize, "placeholder");
    if (s) SDL_FreeSurface(s);
    if (!_placeholder)
        _placeholder = std::make_unique<Texture>(kPlaceholderSize, kPlaceholderSize, "placeholder");
    return *_placeholder;
}

const Texture& TextureCache::Get(std::string_view path, float pixelWidth, float pixelHeight) {
    return Load(path, pixelWidth, pixelHeight, false);
}

const Texture& TextureCache::GetSilhouette(std::string_view path, float pixelWidth,
                                           float pixelHeight) {
    return Load(path, pixelWidth, pixelHeight, true);
}

const Texture& TextureCache::Load(std::string_view path, float pixelWidth, float pixelHeight,
                                  bool silhouette) {
    const SpriteInfo& info = Info(path);
    if (!info.found) return Placeholder();
    // The bucket follows the larger side: the picture keeps its own proportions and
    // the draw stretches it to the requested rect.
    float intrinsicMax = std::max(info.size.x, info.size.y);
    // Enough pixels for both sides of the drawn rect, even when it is stretched.
    float side = std::max(std::abs(pixelWidth) / info.size.x, std::abs(pixelHeight) / info.size.y) *
                 intrinsicMax;
    if (!(side > 0.0f)) side = 1.0f;
    int bucket = BucketOf(side);

    _keyScratch.assign(path);
    _keyScratch += silhouette ? "#s" : "#";
    _keyScratch += std::to_string(bucket);
    if (auto it = _textures.find(_keyScratch); it != _textures.end()) return *it->second;

    float scale = BucketSize(bucket) / intrinsicMax;
    int w = std::max(1, static_cast<int>(std::lround(info.size.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(info.size.y * scale)));
    std::string key = _keyScratch;
    std::string name(path);

    SDL_Surface* surface = nullptr;
    if (_renderer.NeedsPixels()) {
        std::string file = FileFor(path);
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw) surface = ToRgba(IMG_LoadSizedSVG_RW(rw, w, h));
        if (rw) SDL_RWclose(rw);
        if (!surface) {
            ReportMissing(path, std::string("cannot be drawn (") + IMG_GetError() + ")");
            // From now on the picture counts as missing: no retry every frame.
            _info[name].found = false;
            return Placeholder();
        }
        if (silhouette) Whiten(surface);
    }
    std::unique_ptr<Texture> texture = _renderer.CreateTexture(surface, w, h, name);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) return Placeholder();
    return *_textures.emplace(std::move(key), std::move(texture)).first->second;
}

}  // namespace dusk
