#include "engine/ui/Canvas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace dusk {

float Canvas::ScaleFactorFor(SizeI screen, Vector2 reference) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.width <= 0 || screen.height <= 0)
        return 1.0f;
    return std::min(static_cast<float>(screen.width) / reference.x,
                    static_cast<float>(screen.height) / reference.y);
}

RectF Canvas::CanvasRect(SizeI screen) const {
    float f = ScaleFactor(screen);
    return {0.0f, 0.0f, static_cast<float>(screen.width) / f,
            static_cast<float>(screen.height) / f};
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

namespace {
struct WalkState {
    RectF rect;
    Vector2 scale;
    float alpha;
    bool blocks;
};

void Walk(const GameObject& object, WalkState state, float factor, bool isRoot,
          const std::function<void(const Canvas::Visit&)>& visit) {
    if (!object.ActiveSelf()) return;
    if (!isRoot) {
        if (auto* rt = object.GetComponent<RectTransform>())
            state.rect = rt->Layout(state.rect, state.scale);
    }
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && g->blocksRaycasts;
        }
    }
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            const RectF& r = state.rect;
            visit({g,
                   {r.x * factor, r.y * factor, r.w * factor, r.h * factor},
                   std::abs(state.scale.y) * factor,
                   state.alpha,
                   state.blocks});
        }
    }
    for (const GameObject* child : object.Children()) Walk(*child, state, factor, false, visit);
}
}  // namespace

void Canvas::ForEachGraphic(SizeI screen, const std::function<void(const Visit&)>& visit) const {
    if (!IsActiveAndEnabled()) return;
    WalkState root{CanvasRect(screen), {1.0f, 1.0f}, 1.0f, true};
    Walk(GetGameObject(), root, ScaleFactor(screen), true, visit);
}

void Canvas::DrawOverlay(OverlayContext& context) {
    if (!IsRootCanvas()) return;
    const float screenH = static_cast<float>(context.screen.height);
    ForEachGraphic(context.screen, [&](const Visit& v) {
        UiDrawContext ui{context.renderer, context.textures, context.screen,
                         v.scale,          v.alpha,          context.time};
        if (v.alpha <= 0.0f) return;
        // Screen space is bottom-up; the renderer is top-down.
        RectF r{v.screenRect.x, screenH - v.screenRect.YMax(), v.screenRect.w, v.screenRect.h};
        v.graphic->Draw(ui, r);
    });
}

void Canvas::Describe(nlohmann::json& out) const {
    out["sortingOrder"] = sortingOrder;
    out["referenceResolution"] = {referenceResolution.x, referenceResolution.y};
}

}  // namespace dusk
