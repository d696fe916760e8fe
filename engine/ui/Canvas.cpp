/*
 * Lays out a UI tree from the root down and draws it. ForEachGraphic seeds a WalkState and Walk
 * hands each child its own copy, so rect, alpha and clip flow down but not across to siblings.
 * Layout runs in canvas units and each Visit is converted to pixels. DrawOverlay is one such
 * visitor, which flips the y axis and tracks the clip.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldFollower.h"

namespace dusk {

// The smaller ratio wins: a 540x1200 screen with a 1080x1920 reference gives min(0.5, 0.625) =
// 0.5. Empty sizes give 1, which keeps CanvasRect from dividing by zero.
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
    bool clipped;
    RectF clip;  // canvas units, when clipped
};

RectF ToScreen(const RectF& r, float factor) {
    return {r.x * factor, r.y * factor, r.w * factor, r.h * factor};
}

void Walk(const GameObject& object, WalkState state, float factor, SizeI screen, bool isRoot,
          const std::function<void(const Canvas::Visit&)>& visit) {
    if (!object.ActiveSelf()) return;
    bool masks = false;
    WorldFollower* follower = nullptr;
    // Groups, masks and followers are collected before any graphic is visited, so a CanvasGroup
    // listed after a Graphic on the same object still fades it.
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. Blocking is combined with
            // "and", so a child group cannot turn it back on.
            state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            state.blocks = state.blocks && g->blocksRaycasts;
        } else if (dynamic_cast<RectMask*>(c.get())) {
            masks = true;
        } else if (auto* f = dynamic_cast<WorldFollower*>(c.get())) {
            follower = f;
        }
    }
    // The root keeps the full canvas rect; its own RectTransform and WorldFollower are not
    // applied.
    if (!isRoot) {
        // A follower that cannot be placed hides its whole subtree. Place comes before Layout
        // because Layout starts from the same rect and scale.
        if (follower && !follower->Place(state.rect, state.scale, factor, screen)) return;
        if (auto* rt = object.GetComponent<RectTransform>())
            state.rect = rt->Layout(state.rect, state.scale);
    }
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            // Rows of a long list scrolled out of view cost nothing.
            if (state.clipped && !state.rect.Overlaps(state.clip)) continue;
            // The absolute value keeps the pixel scale positive for elements mirrored by a
            // negative y scale.
            visit({g, ToScreen(state.rect, factor), std::abs(state.scale.y) * factor, state.alpha,
                   state.blocks, state.clipped, ToScreen(state.clip, factor)});
        }
    }
    // A mask cuts what is below it, not its own picture (a list's frame).
    if (masks) {
        // A nested mask can only shrink the visible area, never reach outside the mask above it.
        state.clip = state.clipped ? RectF::Intersect(state.clip, state.rect) : state.rect;
        state.clipped = true;
    }
    for (const GameObject* child : object.Children())
        Walk(*child, state, factor, screen, false, visit);
}
}  // namespace

void Canvas::ForEachGraphic(SizeI screen, const std::function<void(const Visit&)>& visit) const {
    if (!IsActiveAndEnabled()) return;
    WalkState root{CanvasRect(screen), {1.0f, 1.0f}, 1.0f, true, false, {}};
    Walk(GetGameObject(), root, ScaleFactor(screen), screen, true, visit);
}

void Canvas::DrawOverlay(OverlayContext& context) {
    // The root's walk already descends through nested canvases, so drawing them here as well would
    // paint their graphics twice.
    if (!IsRootCanvas()) return;
    // One captured reference: a larger capture would make std::function allocate.
    struct State {
        OverlayContext& context;
        // Needed to flip y: on a screen 1000 high, a rect at y 100 with height 50 has its top at
        // 150 and lands at 850 for the renderer.
        float screenH;
        bool clipping = false;
        RectF clip;
        // Screen space is bottom-up; the renderer is top-down.
        RectF ToRenderer(const RectF& r) const { return {r.x, screenH - r.YMax(), r.w, r.h}; }
    } st{context, static_cast<float>(context.screen.height)};
    ForEachGraphic(context.screen, [&st](const Visit& v) {
        OverlayContext& c = st.context;
        UiDrawContext ui{c.renderer, c.textures, c.screen, v.scale, v.alpha, c.time};
        // Leaving before the clip check means invisible graphics cause no clip changes.
        if (v.alpha <= 0.0f) return;
        // The renderer is told only when the clip differs from the last one sent, so neighbours
        // under one mask share a single call.
        if (v.clipped != st.clipping || (v.clipped && !(v.clipRect == st.clip))) {
            st.clipping = v.clipped;
            st.clip = v.clipRect;
            RectF r = st.ToRenderer(st.clip);
            c.renderer.SetClipRect(st.clipping ? &r : nullptr);
        }
        v.graphic->Draw(ui, st.ToRenderer(v.screenRect));
    });
    // Resets the clip left by the last graphic so it does not cut what is drawn afterwards.
    if (st.clipping) context.renderer.SetClipRect(nullptr);
}

void Canvas::Describe(nlohmann::json& out) const {
    out["sortingOrder"] = sortingOrder;
    out["referenceResolution"] = {referenceResolution.x, referenceResolution.y};
}

}  // namespace dusk
