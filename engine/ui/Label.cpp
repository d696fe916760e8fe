/*
 * Stores text with a version number and a start time, and draws it at the set size or at a fitted
 * one. The version tells Draw when a cached fit is stale, and the start time drives the text
 * animation. Fitting works in pixels, but the result is kept in canvas units.
 */
#include "engine/ui/Label.h"

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/graphics/Renderer.h"

namespace dusk {

namespace {
double Now() {
    return World::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0;
}
}  // namespace

void Label::SetText(std::string_view text) {
    // Setting equal text leaves the version and start time alone, so a caller may repeat it every
    // frame without restarting the animation or the fit.
    if (text == _text) return;
    _text.assign(text);
    ++_textVersion;
    _setTime = Now();
}

void Label::OnEnable() {
    _setTime = Now();
}

void Label::Draw(UiDrawContext& context, const RectF& rect) {
    if (_text.empty()) return;
    Color c = DrawColor(context);
    if (c.a <= 0.0f) return;
    TextDraw t;
    t.text = _text;
    t.fontSize = fontSize * context.scale;
    t.color = c;
    t.rect = rect;
    t.alignment = alignment;
    t.wrap = wrap;
    t.richText = richText;
    t.font = font;
    t.lineSpacing = lineSpacing;
    // Reset on each draw, so the reported size falls back to fontSize once bestFit is off.
    _fitted = fontSize;
    if (bestFit && context.scale > 0.0f) {
        FitKey key{&context.renderer, _textVersion, rect.w,      rect.h, context.scale,
                   fontSize,          minFontSize,  lineSpacing, wrap,   richText};
        // The font name is compared apart from the key, which holds no strings.
        if (!(key == _fitKey) || _fitFont != font) {
            _fitKey = key;
            _fitFont = font;
            _fitSize = FitPixels(context.renderer, t, t.fontSize,
                                 std::min(fontSize, minFontSize) * context.scale) /
                       context.scale;
        }
        _fitted = _fitSize;
        t.fontSize = _fitted * context.scale;
    }
    t.animationTime = static_cast<float>(context.time - _setTime);
    context.renderer.DrawText(t);
}

float Label::FitPixels(Renderer& renderer, TextDraw t, float maxPixels, float minPixels) {
    // Measured with every <incr> at its final value, so a counting number does not
    // change the size while it counts.
    t.animationTime = 1e6f;
    auto fits = [&](float pixels) {
        t.fontSize = pixels;
        Vector2 size = renderer.MeasureText(t);
        return size.x <= t.rect.w + 0.5f && size.y <= t.rect.h + 0.5f;
    };
    // Also covers a minimum at or above the maximum: the maximum is then used without measuring.
    if (maxPixels <= minPixels || fits(maxPixels)) return maxPixels;
    if (!fits(minPixels)) return minPixels;
    // From here lo fits and hi does not, and each step keeps it so; returning lo therefore gives a
    // size that was measured to fit. A range of 10 to 40 takes 10 halvings to get within 0.05.
    float lo = minPixels, hi = maxPixels;
    // Wrapping makes the fit step-wise in the size, so search rather than scale.
    for (int i = 0; i < 12 && hi - lo > 0.05f; ++i) {
        float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void Label::Describe(nlohmann::json& out) const {
    Graphic::Describe(out);
    out["text"] = _text;
    out["fontSize"] = fontSize;
    if (bestFit) out["fittedFontSize"] = _fitted;
}

}  // namespace dusk
