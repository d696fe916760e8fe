/*
 * Computes UI rectangles by walking from the root canvas down to an element, handing each Layout
 * result and the accumulated scale to the next level. CanvasRect, Size and ParentScale read that
 * walk directly, ScreenRect multiplies it by the canvas scale factor to get pixels, and
 * SetScreenPosition runs the conversion backwards. No rect is cached, so a changed anchor, offset
 * or parent shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Canvas.h"

namespace dusk {

// Example with parent {0, 0, 800, 600}, scale 1, centred anchors and pivot, sizeDelta 100 and
// anchoredPosition.x 10: the pivot lands at x = 410. With an own scale of 2 the rect starts at 410
// - 50 * 2 = 310 and is 200 wide.
RectF RectTransform::Layout(const RectF& parent, Vector2& scale) const {
    // The incoming scale is kept because `scale` is overwritten below: offsets and sizes use the
    // parents' scale, while the own scale only grows the finished rect about its pivot.
    const Vector2 ps = scale;
    float ax0 = parent.x + anchorMin.x * parent.w, ax1 = parent.x + anchorMax.x * parent.w;
    float ay0 = parent.y + anchorMin.y * parent.h, ay1 = parent.y + anchorMax.y * parent.h;
    float w = (ax1 - ax0) + sizeDelta.x * ps.x;
    float h = (ay1 - ay0) + sizeDelta.y * ps.y;
    // The pivot sits at the pivot-weighted point of the anchors, moved by anchoredPosition.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * ps.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * ps.y;
    Vector3 own = GetTransform().LocalScale();
    scale = {ps.x * own.x, ps.y * own.y};
    RectF r{px + (-pivot.x * w) * own.x, py + (-pivot.y * h) * own.y, w * own.x, h * own.y};
    // A negative scale mirrors the rect; keep it well-formed for hit tests.
    if (r.w < 0.0f) r = {r.x + r.w, r.y, -r.w, r.h};
    if (r.h < 0.0f) r = {r.x, r.y + r.h, r.w, -r.h};
    return r;
}

// Walks on to the top instead of stopping at the first hit, so with nested canvases the outermost
// is returned, the same one CanvasRectOf starts from.
Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    for (GameObject* o = &GetGameObject(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
// The rect of `object` in canvas units: walked down from the root canvas.
RectF CanvasRectOf(const GameObject& object, SizeI screen, Vector2* scaleOut) {
    // Reused between calls (one thread): widgets ask for rects every frame.
    static std::vector<const GameObject*> chain;
    chain.clear();
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (auto* c = o->GetComponent<Canvas>()) canvas = c;  // the outermost one wins
    }
    // Trim the chain above the root canvas.
    while (!chain.empty() && canvas && chain.back() != &canvas->GetGameObject()) chain.pop_back();
    // Without a canvas the screen itself is the root rect, so canvas units equal pixels; this
    // matches the factor of 1 that ScreenRect uses then.
    RectF rect =
        canvas ? canvas->CanvasRect(screen)
               : RectF{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Vector2 scale{1.0f, 1.0f};
    for (size_t i = chain.size(); i-- > 0;) {
        // The canvas object's rect is already the starting value, so its own RectTransform must
        // not be applied on top.
        if (canvas && chain[i] == &canvas->GetGameObject()) continue;
        // An object without a RectTransform hands rect and scale on unchanged, so its transform
        // scale does not count here.
        if (auto* rt = chain[i]->GetComponent<RectTransform>()) rect = rt->Layout(rect, scale);
    }
    // This includes the scale of `object` itself, so callers that want only the parents' scale
    // pass the parent.
    if (scaleOut) *scaleOut = scale;
    return rect;
}
}  // namespace

RectF RectTransform::CanvasRect() const {
    return CanvasRectOf(GetGameObject(), Screen::Size(), nullptr);
}

RectF RectTransform::ScreenRect() const {
    SizeI screen = Screen::Size();
    RectF r = CanvasRectOf(GetGameObject(), screen, nullptr);
    Canvas* canvas = GetCanvas();
    float f = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    return {r.x * f, r.y * f, r.w * f, r.h * f};
}

Vector2 RectTransform::ScreenPosition() const {
    RectF r = ScreenRect();
    Vector3 s = GetTransform().LocalScale();
    // The rect is mirrored by a negative scale; the pivot mirrors with it.
    float fx = s.x < 0.0f ? 1.0f - pivot.x : pivot.x;
    float fy = s.y < 0.0f ? 1.0f - pivot.y : pivot.y;
    return {r.x + r.w * fx, r.y + r.h * fy};
}

// Moves by the difference between the wanted and the current pivot position, so anchors need not
// be solved for. Example: 60 pixels at canvas factor 2 under a parent scale of 1.5 add 60 / 2 /
// 1.5 = 20 to anchoredPosition.
void RectTransform::SetScreenPosition(Vector2 screen) {
    Vector2 now = ScreenPosition();
    SizeI size = Screen::Size();
    Canvas* canvas = GetCanvas();
    float f = canvas ? canvas->ScaleFactor(size) : 1.0f;
    // anchoredPosition is in the parent's (scaled) units.
    Vector2 parentScale{1.0f, 1.0f};
    if (GameObject* p = GetGameObject().Parent()) CanvasRectOf(*p, size, &parentScale);
    // A parent scaled to nearly zero would make the division below blow up, so 1 is used instead.
    float sx = std::abs(parentScale.x) > 1e-6f ? parentScale.x : 1.0f;
    float sy = std::abs(parentScale.y) > 1e-6f ? parentScale.y : 1.0f;
    anchoredPosition.x += (screen.x - now.x) / f / sx;
    anchoredPosition.y += (screen.y - now.y) / f / sy;
}

Vector2 RectTransform::ParentScale() const {
    Vector2 scale{1.0f, 1.0f};
    if (GameObject* p = GetGameObject().Parent()) CanvasRectOf(*p, Screen::Size(), &scale);
    return scale;
}

Vector2 RectTransform::Size() const {
    RectF r = CanvasRect();
    return {r.w, r.h};
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {};
    anchoredPosition = {};
}

void RectTransform::Anchor(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::Describe(nlohmann::json& out) const {
    RectF r = ScreenRect();
    out["screenRect"] = {r.x, r.y, r.w, r.h};
    out["anchoredPosition"] = {anchoredPosition.x, anchoredPosition.y};
    out["sizeDelta"] = {sizeDelta.x, sizeDelta.y};
}

}  // namespace dusk
