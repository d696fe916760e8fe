#include "engine/graphics/RenderService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ScreenOverlay.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk {

RenderService::RenderService(std::unique_ptr<Renderer> renderer, std::string assetsRoot)
    : _renderer(std::move(renderer)), _textures(*_renderer, std::move(assetsRoot)) {}

RenderService::~RenderService() = default;

bool RenderService::SetPrimaryFont(std::string_view name) {
    if (!_renderer->SetPrimaryFont(name)) return false;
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
    if (time.stepInFrame + 1 < time.stepsInFrame) return;
    RenderFrame(World::Current());
}

void RenderService::Collect(GameObject& object) {
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) {
            if (!s->sprite.empty())
                _sprites.push_back({s, s->sortingOrder, object.transform.Position().y,
                                    static_cast<int>(_sprites.size())});
        } else if (auto* o = dynamic_cast<ScreenOverlay*>(c.get())) {
            _overlays.push_back(o);
        }
    }
    for (GameObject* child : object.Children()) Collect(*child);
}

void RenderService::RenderFrame(World& world) {
    SizeI screen = _renderer->OutputSize();
    Camera* camera = Camera::Main();
    _renderer->BeginFrame(camera ? camera->backgroundColor : clearColor);

    _sprites.clear();
    _overlays.clear();
    world.Scenes().LoadedScenes(_scenes);
    for (Scene* scene : _scenes)
        for (GameObject* root : scene->Roots()) Collect(*root);

    if (camera)
        DrawSprites(*camera, screen);
    else
        _lastSpriteCount = 0;

    // Few overlays: an insertion sort keeps scene order for equal orders without
    // the buffer std::stable_sort may allocate.
    for (size_t i = 1; i < _overlays.size(); ++i)
        for (size_t j = i; j > 0 && _overlays[j - 1]->OverlayOrder() > _overlays[j]->OverlayOrder();
             --j)
            std::swap(_overlays[j - 1], _overlays[j]);
    OverlayContext context{*_renderer, _textures, screen, Time::RealtimeSinceStartup()};
    for (ScreenOverlay* o : _overlays) o->DrawOverlay(context);
    _renderer->SetClipRect(nullptr);

    if (!_screenshotPath.empty()) {
        if (_renderer->SaveScreenshot(_screenshotPath))
            Log::Info("Render", "screenshot {}", _screenshotPath);
        _screenshotPath.clear();
    }
    _renderer->EndFrame();
}

void RenderService::DrawSprites(const Camera& camera, SizeI screen) {
    // Higher on the map is farther away: drawn first, so lower objects cover it.
    std::sort(_sprites.begin(), _sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;
        return a.sequence < b.sequence;
    });
    const float ppu = camera.PixelsPerUnit(screen);
    const float screenW = static_cast<float>(screen.width),
                screenH = static_cast<float>(screen.height);
    int drawn = 0;
    for (const SpriteItem& item : _sprites) {
        SpriteRenderer& s = *item.renderer;
        const Transform& t = s.GetTransform();
        Vector2 size = s.LocalSize();
        Vector3 scale = t.LossyScale();
        float w = std::abs(size.x * scale.x) * ppu;
        float h = std::abs(size.y * scale.y) * ppu;
        if (w < 0.01f || h < 0.01f) continue;
        bool flipX = s.flipX != (scale.x < 0.0f);
        bool flipY = s.flipY != (scale.y < 0.0f);
        Vector3 at = camera.WorldToScreenPoint(t.Position(), screen);
        // The pivot inside the rect, in the renderer's top-down space; a flip mirrors it.
        float px = flipX ? 1.0f - s.pivot.x : s.pivot.x;
        float py = flipY ? s.pivot.y : 1.0f - s.pivot.y;
        TextureDraw d;
        d.dest = {at.x - px * w, (screenH - at.y) - py * h, w, h};
        d.pivot = {px, py};
        d.rotation = -t.Rotation();
        d.flipX = flipX;
        d.flipY = flipY;
        float reach = d.rotation == 0.0f ? 0.0f : std::max(w, h);
        if (d.dest.x + d.dest.w + reach < 0.0f || d.dest.x - reach > screenW ||
            d.dest.y + d.dest.h + reach < 0.0f || d.dest.y - reach > screenH)
            continue;
        d.color = s.EffectiveColor();
        if (d.color.a <= 0.0f) continue;
        d.texture = &_textures.Get(s.sprite, w, h);
        d.flash = s.FlashAmount();
        if (d.flash > 0.0f) d.silhouette = &_textures.GetSilhouette(s.sprite, w, h);
        _renderer->DrawTexture(d);
        ++drawn;
    }
    _lastSpriteCount = drawn;
}

}  // namespace dusk
