/*
 * Turns the World into one presented picture per frame: sprites first, overlays on top, then an
 * optional screenshot. OnPhase picks the step that is drawn, RenderFrame fixes the order inside
 * the frame, and DrawSprites places and culls before it sorts and fetches textures. The vectors it
 * fills are members, so their capacity is reused from frame to frame. The renderer and the texture
 * cache have to change together, because the cached textures belong to that renderer.
 */
#include "engine/graphics/RenderService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawRegistry.h"
#include "engine/graphics/ScreenOverlay.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk {

// _renderer is declared before _textures, so it is ready when the cache takes a reference to it,
// and it is destroyed after the cache.
RenderService::RenderService(std::unique_ptr<Renderer> renderer, std::string assetsRoot)
    : _renderer(std::move(renderer)), _textures(*_renderer, std::move(assetsRoot)) {}

RenderService::~RenderService() = default;

bool RenderService::SetPrimaryFont(std::string_view name) {
    if (!_renderer->SetPrimaryFont(name)) return false;
    // Remembered only after success, so SetRenderer does not replay a name that was refused.
    _primaryFont = name;
    return true;
}

void RenderService::SetRenderer(std::unique_ptr<Renderer> renderer) {
    if (!renderer) return;
    // The textures belong to the old renderer: gone before it is.
    _textures.SetRenderer(*renderer);
    _renderer = std::move(renderer);
    if (!_primaryFont.empty()) _renderer->SetPrimaryFont(_primaryFont);
}

void RenderService::RequestScreenshot(std::string path) {
    _screenshotPath = std::move(path);
}

void RenderService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Render || !World::HasCurrent()) return;
    // A fast frame's inner steps are never seen: only its last step is drawn.
    const TimeState& time = World::Current().GetTime();
    // stepInFrame counts from 0: with three steps, 0 and 1 return here and 2 draws.
    if (time.stepInFrame + 1 < time.stepsInFrame) return;
    RenderFrame(World::Current());
}

void RenderService::RenderFrame(World& world) {
    SizeI screen = _renderer->OutputSize();
    Camera* camera = Camera::Main();
    _renderer->BeginFrame(camera ? camera->backgroundColor : clearColor);

    DrawRegistry& registry = DrawRegistry::Of(world);
    if (camera)
        DrawSprites(registry, *camera, screen);
    else
        _lastSpriteCount = 0;

    // Sorted in a copy, because _drawIndex holds each overlay's place in the registry's own list.
    _overlays.assign(registry.Overlays().begin(), registry.Overlays().end());
    // Few overlays: an insertion sort, equal orders in the order they first appeared.
    const auto before = [](const ScreenOverlay* a, const ScreenOverlay* b) {
        const int oa = a->OverlayOrder(), ob = b->OverlayOrder();
        return oa != ob ? oa < ob : a->_drawSerial < b->_drawSerial;
    };
    for (size_t i = 1; i < _overlays.size(); ++i)
        for (size_t j = i; j > 0 && before(_overlays[j], _overlays[j - 1]); --j)
            std::swap(_overlays[j - 1], _overlays[j]);
    OverlayContext context{*_renderer, _textures, screen, Time::RealtimeSinceStartup()};
    for (ScreenOverlay* o : _overlays) o->DrawOverlay(context);
    // An overlay may leave its clip set; it must not outlast the overlays.
    _renderer->SetClipRect(nullptr);

    // Has to come before EndFrame, since SaveScreenshot reads the frame still being drawn.
    if (!_screenshotPath.empty()) {
        if (_renderer->SaveScreenshot(_screenshotPath))
            Log::Info("Render", "screenshot {}", _screenshotPath);
        // Cleared after a failure too, so a bad path is not tried again every frame.
        _screenshotPath.clear();
    }
    _renderer->EndFrame();
}

void RenderService::DrawSprites(const DrawRegistry& registry, const Camera& camera, SizeI screen) {
    const float ppu = camera.PixelsPerUnit(screen);
    const float screenW = static_cast<float>(screen.width),
                screenH = static_cast<float>(screen.height);
    // Placed and culled first, so only what shows is sorted.
    _sprites.clear();
    _draws.clear();
    for (SpriteRenderer* sprite : registry.Sprites()) {
        SpriteRenderer& s = *sprite;
        if (s.sprite.empty()) continue;
        const Transform& t = s.GetTransform();
        Vector2 size = s.LocalSize();
        Vector3 scale = t.LossyScale();
        // A negative scale mirrors instead of shrinking: size 2, scale -1.5 and 100 pixels per
        // unit give 300 pixels and a flip.
        float w = std::abs(size.x * scale.x) * ppu;
        float h = std::abs(size.y * scale.y) * ppu;
        if (w < 0.01f || h < 0.01f) continue;
        // A flip flag and a negative scale cancel each other out.
        bool flipX = s.flipX != (scale.x < 0.0f);
        bool flipY = s.flipY != (scale.y < 0.0f);
        const Vector3 position = t.Position();
        Vector3 at = camera.WorldToScreenPoint(position, screen);
        // The pivot inside the rect, in the renderer's top-down space; a flip mirrors it.
        float px = flipX ? 1.0f - s.pivot.x : s.pivot.x;
        // The sprite's pivot counts from the bottom: 0.25 becomes 0.75 from the top, or stays 0.25
        // when flipped.
        float py = flipY ? s.pivot.y : 1.0f - s.pivot.y;
        TextureDraw d;
        d.dest = {at.x - px * w, (screenH - at.y) - py * h, w, h};
        d.pivot = {px, py};
        // Negated because TextureDraw turns clockwise for positive degrees.
        d.rotation = -t.Rotation();
        d.flipX = flipX;
        d.flipY = flipY;
        float reach = d.rotation == 0.0f ? 0.0f : std::max(w, h);
        if (d.dest.x + d.dest.w + reach < 0.0f || d.dest.x - reach > screenW ||
            d.dest.y + d.dest.h + reach < 0.0f || d.dest.y - reach > screenH)
            continue;
        d.color = s.EffectiveColor();
        if (d.color.a <= 0.0f) continue;
        // Holds an index, not a pointer, because _draws may move its elements as it grows.
        _sprites.push_back(
            {&s, s.sortingOrder, position.y, s._drawSerial, static_cast<int>(_draws.size())});
        _draws.push_back(d);
    }
    // Higher on the map is farther away: drawn first, so lower objects cover it.
    std::sort(_sprites.begin(), _sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        // std::sort does not keep equal items in order, so the serial settles ties and stops
        // overlapping sprites from swapping between frames.
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;
        return a.sequence < b.sequence;
    });
    for (const SpriteItem& item : _sprites) {
        SpriteRenderer& s = *item.renderer;
        TextureDraw& d = _draws[static_cast<size_t>(item.draw)];
        d.texture = &_textures.Get(s._texture, s.sprite, d.dest.w, d.dest.h);
        d.flash = s.FlashAmount();
        if (d.flash > 0.0f)
            d.silhouette = &_textures.Get(s._silhouette, s.sprite, d.dest.w, d.dest.h, true);
        _renderer->DrawTexture(d);
    }
    _lastSpriteCount = static_cast<int>(_sprites.size());
}

}  // namespace dusk
