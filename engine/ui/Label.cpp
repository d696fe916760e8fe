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

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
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
    t.animationTime = static_cast<float>(context.time - _setTime);
    t.lineSpacing = lineSpacing;
    context.renderer.DrawText(t);
}

void Label::Describe(nlohmann::json& out) const {
    Graphic::Describe(out);
    out["text"] = _text;
    out["fontSize"] = fontSize;
}

}  // namespace dusk
