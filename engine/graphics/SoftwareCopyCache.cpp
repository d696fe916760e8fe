/*
 * Keeps drawn-size copies of textures in a map keyed by texture address, size and flips. Get dates
 * each request with _frame and, once a key has been asked for recently enough and the byte total
 * allows, has Make stretch and mirror the copy that later calls return. EndFrame advances _frame
 * and sweeps out stale entries. Forget must run before a texture's address can be used again, or a
 * new texture there would be given the old one's copies.
 */
#include "engine/graphics/SoftwareCopyCache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "engine/core/Log.h"
#include "engine/graphics/SdlTexture.h"
#include "engine/graphics/SoftwarePicture.h"

namespace dusk {

namespace {

void Mirror(SDL_Surface* s, bool flipX, bool flipY) {
    auto* base = static_cast<Uint8*>(s->pixels);
    if (flipX)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(base + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    // Rows swap around the middle: at height 5, 0 with 4 and 1 with 3, while row 2 stays.
    if (flipY)
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(base + y * s->pitch, base + y * s->pitch + s->w * 4,
                             base + (s->h - 1 - y) * s->pitch);
}

}  // namespace

// Defined here because unique_ptr needs the complete SoftwarePicture to delete it.
SoftwareCopyCache::~SoftwareCopyCache() = default;

size_t SoftwareCopyCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    h ^= (static_cast<size_t>(k.width) * 0x9E3779B1u) ^ (static_cast<size_t>(k.height) << 20) ^
         (static_cast<size_t>(k.flipX) << 40) ^ (static_cast<size_t>(k.flipY) << 41);
    return h;
}

const SoftwarePicture* SoftwareCopyCache::Get(const SdlTexture& texture, int width, int height,
                                              bool flipX, bool flipY) {
    if (!texture.Pixels() || width <= 0 || height <= 0) return nullptr;
    const Key key{&texture, width, height, flipX, flipY};
    auto [it, added] = _entries.try_emplace(key);
    Entry& e = it->second;
    // A second request within the same frame counts too.
    const bool seenLastFrame = !added && e.lastUsed >= _frame - 1;
    e.lastUsed = _frame;
    if (e.copy || !seenLastFrame) return e.copy.get();
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    // Nothing is evicted to make room: twelve 1920×1080 copies (99,532,800 bytes) fit, a
    // thirteenth does not and is tried again at its next request.
    if (_bytes + bytes > kMaxBytes) return nullptr;
    e.copy = Make(texture, key);
    if (e.copy) {
        e.bytes = bytes;
        _bytes += bytes;
    }
    return e.copy.get();
}

std::unique_ptr<SoftwarePicture> SoftwareCopyCache::Make(const SdlTexture& texture,
                                                         const Key& key) {
    SDL_Surface* src = texture.Pixels();
    SDL_Surface* sized =
        SDL_CreateRGBSurfaceWithFormat(0, key.width, key.height, 32, src->format->format);
    // The same linear stretch the renderer would do on every draw, done once.
    if (!sized || SDL_SoftStretchLinear(src, nullptr, sized, nullptr) != 0) {
        static bool reported = false;
        if (!reported)
            Log::Warning("Render", "no sized copy of {}: {}", texture.Name(), SDL_GetError());
        reported = true;
        if (sized) SDL_FreeSurface(sized);
        return nullptr;
    }
    // Mirroring has to come before the picture is built, since its constructor measures the clear
    // ends of each row.
    Mirror(sized, key.flipX, key.flipY);
    return std::make_unique<SoftwarePicture>(sized);
}

void SoftwareCopyCache::Forget(const SdlTexture& texture) {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->first.texture != &texture) {
            ++it;
            continue;
        }
        // Zero for an entry that never got a copy, so the total stays right.
        _bytes -= it->second.bytes;
        it = _entries.erase(it);
    }
}

void SoftwareCopyCache::EndFrame() {
    ++_frame;
    // A sweep now and then is enough: entries only wait a little longer to go.
    if (_frame % 30 != 0) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // With sweeps at multiples of 30, an entry last used in frame 0 survives frame 120 and
        // goes at 150.
        if (_frame - it->second.lastUsed <= kUnusedFrames) {
            ++it;
            continue;
        }
        _bytes -= it->second.bytes;
        it = _entries.erase(it);
    }
}

size_t SoftwareCopyCache::CopyCount() const {
    return static_cast<size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const auto& e) { return e.second.copy != nullptr; }));
}

}  // namespace dusk
