/*
 * Records draw calls instead of painting them. BeginFrame rewinds the count, each draw call takes
 * a record from Next and fills it in, and EndFrame closes the frame and counts it. Draws made
 * outside a frame or with recording off are dropped. MeasureText needs no open frame: it runs the
 * rich text parser and the layout with fixed glyph metrics.
 */
#include "engine/graphics/NullRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/graphics/text/FontLibrary.h"
#include "engine/graphics/text/RichText.h"
#include "engine/graphics/text/TextLayout.h"

namespace dusk {

void NullRenderer::BeginFrame(Color) {
    _inFrame = true;
    _count = 0;
    // A clip left set in the last frame must not carry over into this one.
    _clipped = false;
}

void NullRenderer::EndFrame() {
    // An EndFrame without a matching BeginFrame is not counted.
    if (!_inFrame) return;
    _inFrame = false;
    ++_frames;
}

std::unique_ptr<Texture> NullRenderer::CreateTexture(SDL_Surface*, int width, int height,
                                                     std::string name) {
    // The surface is ignored, and a 0 x 0 request still yields a 1 x 1 texture.
    return std::make_unique<Texture>(std::max(1, width), std::max(1, height), std::move(name));
}

// Hands out the next record, growing the list only when all are in use. Fields that some callers
// leave alone are reset here, or they would show values from an earlier frame; rect and color are
// not, so each caller must set them. The reference is good only until the next call, which may
// move the list.
DrawRecord& NullRenderer::Next(DrawRecord::Kind kind) {
    if (_count == _records.size()) _records.emplace_back();
    DrawRecord& r = _records[_count++];
    r.kind = kind;
    r.name.clear();
    r.rotation = 0.0f;
    r.flipX = r.flipY = false;
    r.flash = 0.0f;
    r.fontSize = 0.0f;
    r.clipped = _clipped;
    // Copied even when no clip is set, so it means something only while clipped is true.
    r.clip = _clip;
    return r;
}

void NullRenderer::DrawTexture(const TextureDraw& draw) {
    if (!_inFrame || !_recording) return;
    DrawRecord& r = Next(draw.texture ? DrawRecord::Kind::Texture : DrawRecord::Kind::FillRect);
    if (draw.texture) r.name.assign(draw.texture->Name());
    r.rect = draw.dest;
    r.color = draw.color;
    r.rotation = draw.rotation;
    r.flipX = draw.flipX;
    r.flipY = draw.flipY;
    r.flash = draw.flash;
}

void NullRenderer::FillRect(const RectF& rect, Color color) {
    if (!_inFrame || !_recording) return;
    DrawRecord& r = Next(DrawRecord::Kind::FillRect);
    r.rect = rect;
    r.color = color;
}

void NullRenderer::DrawRect(const RectF& rect, Color color, float) {
    if (!_inFrame || !_recording) return;
    DrawRecord& r = Next(DrawRecord::Kind::OutlineRect);
    r.rect = rect;
    r.color = color;
}

void NullRenderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int>) {
    if (!_inFrame || !_recording || vertices.empty()) return;
    DrawRecord& r = Next(DrawRecord::Kind::Geometry);
    if (texture) r.name.assign(texture->Name());
    // The bounds grow from the first vertex, hence the empty check above. Points (2, 3), (6, 3)
    // and (6, 8) give the rect {2, 3, 4, 5}.
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    r.rect = {x0, y0, x1 - x0, y1 - y0};
    // One colour stands for the whole mesh, even if its vertices differ.
    r.color = vertices[0].color;
}

void NullRenderer::DrawText(const TextDraw& text) {
    if (!_inFrame || !_recording) return;
    DrawRecord& r = Next(DrawRecord::Kind::Text);
    r.name.assign(text.text);
    r.rect = text.rect;
    r.color = text.color;
    r.fontSize = text.fontSize;
}

namespace {
// Half an em per character, 1.2 em per line: enough for layout tests.
class FixedMetrics final : public GlyphMetrics {
public:
    // At a pixel size of 20 each character advances 10 and a line takes 24.
    float Advance(char32_t, float pixelSize, const TextStyle&) override { return pixelSize * 0.5f; }
    float Ascent(float pixelSize) override { return pixelSize * 0.8f; }
    float LineHeight(float pixelSize) override { return pixelSize * 1.2f; }
};
}  // namespace

Vector2 NullRenderer::MeasureText(const TextDraw& text) {
    // Laid out like the SDL backend (wrapping, <size> tags), with fixed glyph sizes.
    FixedMetrics metrics;
    RichText::Parse(text.text, text.color, text.fontSize, text.richText, _measureSpans);
    TextLayout::Build(_measureSpans, text.fontSize, text.wrap ? text.rect.w : 0.0f, text.wrap, 0.0f,
                      text.lineSpacing, metrics, _measureLayout);
    return _measureLayout.size;
}

void NullRenderer::SetClipRect(const RectF* rect) {
    _clipped = rect != nullptr;
    // Copied by value, so the caller's rectangle need not outlive this call.
    if (rect) _clip = *rect;
}

bool NullRenderer::SetPrimaryFont(std::string_view name) {
    // The same names as the SDL backend, so headless runs catch a misspelt face.
    if (!FontLibrary::IsKnownFace(name)) return false;
    // An unknown name has returned by now, leaving the previous font in place.
    _primaryFont.assign(name);
    return true;
}

bool NullRenderer::SaveScreenshot(const std::string& path) {
    Log::Warning("Render", "no screenshot of {}: the headless renderer has no pixels", path);
    return false;
}

}  // namespace dusk
