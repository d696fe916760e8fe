#pragma once
// The headless backend: draws nothing, remembers every draw call of the current
// frame so tests can assert what was drawn, where and in which order. It never
// rasterises pictures or fonts; text is measured as 0.5 em per character and 1.2 em
// per line, wrapped at the rect's width like the SDL backend.
#include <string>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/text/RichText.h"
#include "engine/graphics/text/TextLayout.h"

namespace dusk {

/// One recorded call. `name` is the texture's name or the text drawn.
struct DrawRecord {
    enum class Kind { Texture, FillRect, OutlineRect, Geometry, Text };
    Kind kind = Kind::Texture;
    std::string name;
    RectF rect;  ///< destination in pixels, top-left origin (bounds for geometry)
    Color color;
    float rotation = 0.0f;
    bool flipX = false;
    bool flipY = false;
    float flash = 0.0f;
    float fontSize = 0.0f;
    bool clipped = false;  ///< a clip rectangle was set
    RectF clip;
};

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(SizeI size = {540, 960}) : _size(size) {}

    /// Simulates a window resize.
    void SetOutputSize(SizeI size) { _size = size; }
    /// Recording can be switched off for long headless runs.
    void SetRecording(bool on) { _recording = on; }
    /// The draws since the last BeginFrame (kept after EndFrame until the next frame).
    std::span<const DrawRecord> Draws() const { return {_records.data(), _count}; }
    int FramesPresented() const { return _frames; }
    const std::string& PrimaryFont() const { return _primaryFont; }

    SizeI OutputSize() const override { return _size; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    bool NeedsPixels() const override { return false; }
    std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface, int width, int height,
                                           std::string name) override;
    void DrawTexture(const TextureDraw& draw) override;
    void FillRect(const RectF& rect, Color color) override;
    void DrawRect(const RectF& rect, Color color, float thickness) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void DrawText(const TextDraw& text) override;
    Vector2 MeasureText(const TextDraw& text) override;
    void SetClipRect(const RectF* rect) override;
    bool SetPrimaryFont(std::string_view name) override;
    /// Always false: there are no pixels to save.
    bool SaveScreenshot(const std::string& path) override;

private:
    DrawRecord& Next(DrawRecord::Kind kind);

    SizeI _size;
    bool _recording = true;
    bool _inFrame = false;
    // Records are reused between frames (count reset, strings keep their capacity),
    // so a warm headless frame allocates nothing.
    std::vector<DrawRecord> _records;
    size_t _count = 0;
    bool _clipped = false;
    RectF _clip;
    int _frames = 0;
    std::string _primaryFont = "DejaVuSans";
    // Kept between measurements: a label fitting a changing number allocates nothing.
    std::vector<RichSpan> _measureSpans;
    TextLayoutResult _measureLayout;
};

}  // namespace dusk
