#pragma once
// The SDL2 backend: an accelerated SDL_Renderer on the window, or the software
// renderer when no accelerated one starts. Text goes through TextRenderer (SDL_ttf
// with the font chain of FontLibrary).
#include <SDL_rect.h>

#include <memory>

#include "engine/graphics/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace dusk {

class SoftwareCopyCache;
class TextRenderer;
class Window;

class SdlRenderer final : public Renderer {
public:
    /// A renderer for `window` (which must outlive it), or nullptr with a log line when
    /// neither the accelerated nor the software renderer can start.
    static std::unique_ptr<SdlRenderer> Create(Window& window, bool vsync = true);
    ~SdlRenderer() override;

    SDL_Renderer* Handle() const { return _renderer; }
    /// Whether the software fallback is in use.
    bool IsSoftware() const { return _software; }
    /// Draws each kind of quad once, unpresented, so the driver's first-draw work
    /// (compiling its shaders) is done now rather than in the first frame.
    void WarmUp();

    SizeI OutputSize() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;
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
    bool SaveScreenshot(const std::string& path) override;

private:
    SdlRenderer(SDL_Renderer* renderer, bool software);
    /// One textured quad of `d` from `texture` with `tint`.
    void Copy(const Texture& texture, const TextureDraw& d, Color tint);
    /// The window surface with SDL's queue flushed and _straightClip set, to draw into
    /// directly; null when that cannot be done.
    SDL_Surface* StraightTarget();

    SDL_Renderer* _renderer;
    bool _software;
    bool _inFrame = false;
    bool _clipping = false;
    SDL_Rect _clip{};  // the renderer's clip while _clipping
    SDL_Rect _straightClip{};
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<SoftwareCopyCache> _copies;  // the software renderer only
};

}  // namespace dusk
