/*
 * Draws through an SDL_Renderer, with a second path for software rendering that writes pictures
 * straight into the window surface. DrawTexture passes solid quads to FillRect or DrawGeometry and
 * textured ones to Copy, which tries the direct path first and otherwise lets SDL draw. Both paths
 * end in the same pixels, so StraightTarget flushes SDL's queue before a direct write to keep the
 * draw order. _inFrame gates the drawing calls between BeginFrame and EndFrame. Textures made here
 * must be destroyed before the renderer, as they use its SDL handle and its copy cache.
 */
#include "engine/graphics/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/SdlTexture.h"
#include "engine/graphics/SoftwareCopyCache.h"
#include "engine/graphics/SoftwareQuad.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/text/TextRenderer.h"

namespace dusk {

namespace {

// Clamped before the cast, so an overbright 1.5 gives 255 instead of wrapping; 0.5 rounds to 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Texture* HandleOf(const Texture* t) {
    // Every texture this renderer draws was made by its CreateTexture.
    return t ? static_cast<const SdlTexture*>(t)->Handle() : nullptr;
}

bool IsWhole(const RectF& source) {
    return source.x == 0.0f && source.y == 0.0f && source.w == 1.0f && source.h == 1.0f;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(Window& window, bool vsync) {
    // SDL reads this hint when a texture is created, so it is set before this renderer makes one;
    // "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    bool software = false;
    SDL_Renderer* r = SDL_CreateRenderer(window.Handle(), -1, flags);
    if (!r) {
        Log::Warning("Render", "no accelerated renderer ({}); using the software one",
                     SDL_GetError());
        r = SDL_CreateRenderer(window.Handle(), -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!r) {
        Log::Error("Render", "cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    // SDL fills without blending by default; this makes the alpha of FillRect's colours count.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0) {
        Log::Info("Render", "renderer {}", info.name);
        // SDL_RENDER_DRIVER=software gives the software renderer without a failure first;
        // it needs the same fast paths as the fallback.
        if (info.flags & SDL_RENDERER_SOFTWARE) software = true;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, software));
}

// _copies exists exactly when _software is set, so a null _copies means the direct path is off.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool software)
    : _renderer(renderer),
      _software(software),
      _text(std::make_unique<TextRenderer>(renderer)),
      _copies(software ? std::make_unique<SoftwareCopyCache>() : nullptr) {}

SdlRenderer::~SdlRenderer() {
    _text.reset();  // its textures belong to the renderer
    _copies.reset();
    SDL_DestroyRenderer(_renderer);
}

SizeI SdlRenderer::OutputSize() const {
    SizeI s;
    // A failed query reports 1 by 1, not an empty surface.
    if (SDL_GetRendererOutputSize(_renderer, &s.width, &s.height) != 0) return {1, 1};
    return s;
}

void SdlRenderer::WarmUp() {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    if (!pixels) return;
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 255, 255, 255, 128));
    std::unique_ptr<Texture> texture = CreateTexture(pixels, 4, 4, "warm-up");
    // The texture has its own copy of the pixels by now. If it could not be made, the textured
    // draws below become solid quads.
    SDL_FreeSurface(pixels);
    BeginFrame(Color::Black());
    TextureDraw draw;
    draw.texture = texture.get();
    draw.dest = {0.0f, 0.0f, 4.0f, 4.0f};
    draw.color = Color(1.0f, 0.5f, 0.5f, 0.5f);
    DrawTexture(draw);
    draw.rotation = 30.0f;
    DrawTexture(draw);
    FillRect(draw.dest, draw.color);
    const Vertex triangle[3] = {
        {{0, 0}, draw.color, {0, 0}}, {{4, 0}, draw.color, {1, 0}}, {{0, 4}, draw.color, {0, 1}}};
    const int indices[3] = {0, 1, 2};
    DrawGeometry(texture.get(), triangle, indices);
    DrawGeometry(nullptr, triangle, indices);
    // SDL batches draws, so without the flush the driver would not see them until later.
    SDL_RenderFlush(_renderer);
    // Never presented: the first real frame clears over it.
    _inFrame = false;
}

void SdlRenderer::BeginFrame(Color clear) {
    _inFrame = true;
    // A clip left over from the last frame is dropped both in SDL and in _clipping, which
    // StraightTarget reads.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipping = false;
    SDL_SetRenderDrawColor(_renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::EndFrame() {
    // Without a BeginFrame nothing is presented, and the text renderer and copy cache do not count
    // a frame.
    if (!_inFrame) return;
    _inFrame = false;
    SDL_RenderPresent(_renderer);
    _text->EndFrame();
    if (_copies) _copies->EndFrame();
}

std::unique_ptr<Texture> SdlRenderer::CreateTexture(SDL_Surface* surface, int width, int height,
                                                    std::string name) {
    SDL_Texture* t = nullptr;
    SDL_Surface* pixels = nullptr;
    if (surface && _software) {
        // The window's own channel order: blending it is SDL's fastest blit, and the
        // pixels stay at hand for the copies at the drawn size.
        pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // Only the local pointer changes; the caller still owns its surface. If the conversion
        // failed, the original is uploaded and the texture keeps no pixels for the direct path.
        if (pixels) surface = pixels;
    }
    // A surface's own size wins over the width and height passed in, which count only without one.
    if (surface) {
        t = SDL_CreateTextureFromSurface(_renderer, surface);
        width = surface->w;
        height = surface->h;
    } else {
        // SDL refuses a texture with an empty side, hence at least 1 by 1.
        t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              std::max(1, width), std::max(1, height));
    }
    if (!t) {
        Log::Warning("Render", "cannot create texture {}: {}", name, SDL_GetError());
        // No SdlTexture exists yet to take the converted surface, so it is released here.
        if (pixels) SDL_FreeSurface(pixels);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlTexture>(t, pixels, width, height, std::move(name), _copies.get());
}

void SdlRenderer::DrawTexture(const TextureDraw& d) {
    if (!_inFrame) return;
    SDL_Texture* t = HandleOf(d.texture);
    // Without a texture the flip flags and the flash have no effect.
    if (!t) {
        if (d.rotation == 0.0f) {
            FillRect(d.dest, d.color);
            return;
        }
        // A rotated solid quad: two triangles about the pivot.
        float cx = d.dest.x + d.pivot.x * d.dest.w, cy = d.dest.y + d.pivot.y * d.dest.h;
        float rad = d.rotation * static_cast<float>(M_PI) / 180.0f, c = std::cos(rad),
              s = std::sin(rad);
        Vertex v[4];
        const Vector2 corners[4] = {{d.dest.x, d.dest.y},
                                    {d.dest.XMax(), d.dest.y},
                                    {d.dest.XMax(), d.dest.YMax()},
                                    {d.dest.x, d.dest.YMax()}};
        // Each corner is turned about the pivot. With y growing downwards this is clockwise: at 90
        // degrees a corner 10 pixels right of the pivot lands 10 pixels below it.
        for (int i = 0; i < 4; ++i) {
            float dx = corners[i].x - cx, dy = corners[i].y - cy;
            v[i] = {{cx + dx * c - dy * s, cy + dx * s + dy * c}, d.color, {}};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(nullptr, v, idx);
        return;
    }
    // Copy takes its colour from the tint and not from d.color, so one `d` serves both draws. With
    // flash 0.5 and alpha 0.8 the silhouette goes on at 0.4, fading along with the picture.
    Copy(*d.texture, d, Color{d.color.r, d.color.g, d.color.b, d.color.a});
    // The white silhouette over the picture, as opaque as the flash is strong.
    if (d.flash > 0.0f && d.silhouette)
        Copy(*d.silhouette, d, Color{1.0f, 1.0f, 1.0f, d.flash * d.color.a});
}

void SdlRenderer::Copy(const Texture& texture, const TextureDraw& d, Color tint) {
    SDL_Texture* t = HandleOf(&texture);
    // Normalised source to whole texels: on a 64 wide texture x 0.25 and w 0.5 give 16 and 32. A
    // very thin slice still keeps one texel.
    SDL_Rect src{
        static_cast<int>(std::lround(d.source.x * static_cast<float>(texture.Width()))),
        static_cast<int>(std::lround(d.source.y * static_cast<float>(texture.Height()))),
        std::max(1,
                 static_cast<int>(std::lround(d.source.w * static_cast<float>(texture.Width())))),
        std::max(1,
                 static_cast<int>(std::lround(d.source.h * static_cast<float>(texture.Height()))))};
    SDL_FRect dst{d.dest.x, d.dest.y, d.dest.w, d.dest.h};
    // SDL wants the centre in pixels from the corner of dst, not as a fraction.
    SDL_FPoint center{d.pivot.x * d.dest.w, d.pivot.y * d.dest.h};
    int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
    const auto& own = static_cast<const SdlTexture&>(texture);
    // The direct path handles whole pictures with their pixels at hand. Each step of it may
    // decline, and control then falls through to SDL's copy below.
    if (_copies && own.Pixels() && IsWhole(d.source)) {
        if (d.rotation != 0.0f) {
            if (SDL_Surface* target = StraightTarget())
                if (SoftwareQuad::Draw(*target, _straightClip, own.Picture(), d, tint)) return;
        } else {
            // SDL's software renderer draws at the truncated place and size. Another size
            // or a flip is drawn from a copy made for it; none yet: SDL stretches this once.
            const int w = static_cast<int>(d.dest.w), h = static_cast<int>(d.dest.h);
            // At its own size and unflipped, the texture's picture serves as it is and the cache
            // is not asked.
            const SoftwarePicture* picture = &own.Picture();
            if (w != texture.Width() || h != texture.Height() || flip != 0)
                picture = _copies->Get(own, w, h, d.flipX, d.flipY);
            if (picture)
                if (SDL_Surface* target = StraightTarget())
                    if (picture->Draw(*target, _straightClip, static_cast<int>(d.dest.x),
                                      static_cast<int>(d.dest.y), tint))
                        return;
        }
    }
    // These mods stay on the texture after the draw, so they are set before every copy.
    SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(t, Byte(tint.a));
    SDL_RenderCopyExF(_renderer, t, &src, &dst, d.rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

SDL_Surface* SdlRenderer::StraightTarget() {
    if (!_copies) return nullptr;
    // SDL's software renderer draws into this same surface, so pixels written here appear with the
    // rest.
    SDL_Surface* target = SDL_GetWindowSurface(SDL_RenderGetWindow(_renderer));
    // What was queued before lands first; the picture goes straight into the surface.
    if (!target || SDL_RenderFlush(_renderer) != 0) return nullptr;
    // Direct writes bypass SDL's clip, so it is applied by hand and cut to the surface: a clip at
    // x -10, 50 wide, becomes x 0, 40 wide.
    SDL_Rect all{0, 0, target->w, target->h};
    _straightClip = all;
    if (_clipping) SDL_IntersectRect(&_clip, &all, &_straightClip);
    return target;
}

void SdlRenderer::FillRect(const RectF& rect, Color color) {
    if (!_inFrame) return;
    SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(_renderer, &r);
}

void SdlRenderer::DrawRect(const RectF& rect, Color color, float thickness) {
    // At least one pixel, otherwise at most half the shorter side: a 20 by 6 rect with thickness 5
    // gets 3, and the top and bottom bars just meet.
    float t = std::max(1.0f, std::min({thickness, rect.w * 0.5f, rect.h * 0.5f}));
    FillRect({rect.x, rect.y, rect.w, t}, color);
    FillRect({rect.x, rect.YMax() - t, rect.w, t}, color);
    // The side bars leave out the rows already filled, so a translucent outline is not blended
    // twice at its corners.
    FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
    FillRect({rect.XMax() - t, rect.y + t, t, rect.h - 2 * t}, color);
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    if (!_inFrame || vertices.empty()) return;
    static std::vector<SDL_Vertex> scratch;  // one thread draws; reused between calls
    scratch.clear();
    for (const Vertex& v : vertices)
        scratch.push_back({{v.position.x, v.position.y},
                           {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                           // SDL refuses coordinates a rounding error outside 0..1.
                           {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)}});
    SDL_Texture* t = HandleOf(texture);
    // The colour is in the vertices here; a tint left on the texture by Copy would multiply into
    // it.
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    // With null indices SDL takes the vertices in order, three to a triangle.
    if (SDL_RenderGeometry(_renderer, t, scratch.data(), static_cast<int>(scratch.size()),
                           indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size())) != 0) {
        // Logged once per process, so a failure repeated every frame does not flood the log.
        static bool reported = false;
        if (!reported) Log::Warning("Render", "geometry not drawn: {}", SDL_GetError());
        reported = true;
    }
}

void SdlRenderer::DrawText(const TextDraw& text) {
    if (_inFrame) _text->Draw(text);
}

Vector2 SdlRenderer::MeasureText(const TextDraw& text) {
    // Not tied to a frame, unlike drawing, so layout can measure at any time.
    return _text->Measure(text);
}

void SdlRenderer::SetClipRect(const RectF* rect) {
    _clipping = rect != nullptr;
    if (!rect) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // The corner rounds down and the size up: x 10.6 and w 20.2 become 10 and 21. A negative size
    // becomes 0.
    SDL_Rect r{static_cast<int>(std::floor(rect->x)), static_cast<int>(std::floor(rect->y)),
               std::max(0, static_cast<int>(std::ceil(rect->w))),
               std::max(0, static_cast<int>(std::ceil(rect->h)))};
    // Kept for StraightTarget, which needs the clip in whole pixels too.
    _clip = r;
    SDL_RenderSetClipRect(_renderer, &r);
}

bool SdlRenderer::SetPrimaryFont(std::string_view name) {
    return _text->Fonts().SetPrimary(name);
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    SizeI s = OutputSize();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::Warning("Render", "screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    // The PNG is written only if the pixels could be read. Reading has to happen before
    // presenting, after which SDL does not promise the back buffer's contents.
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Warning("Render", "screenshot {} failed: {}", path, SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace dusk
