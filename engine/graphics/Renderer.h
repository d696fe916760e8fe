#pragma once
// The drawing interface every backend implements: SdlRenderer (a real window),
// NullRenderer (headless; records what was drawn). Coordinates here are the
// backend's pixels with the origin at the TOP-left and y growing downwards; the
// screen space of Camera, Input and the UI (origin bottom-left, y up) is turned
// into this by RenderService and the canvases.
//
// A frame is BeginFrame, any number of draws, EndFrame (which presents). Calls
// outside a frame are ignored by the backends.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/RectF.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/text/TextAlignment.h"

struct SDL_Surface;

namespace dusk {

/// One textured (or solid) quad.
struct TextureDraw {
    const Texture* texture = nullptr;      ///< nullptr draws a solid quad of `color`
    RectF source{0.0f, 0.0f, 1.0f, 1.0f};  ///< part of the texture, normalised, top-left origin
    RectF dest;                            ///< pixels, top-left origin
    Color color = Color::White();          ///< multiplies the texture; alpha fades it
    float rotation = 0.0f;                 ///< degrees, clockwise on screen, about `pivot`
    Vector2 pivot{0.5f, 0.5f};             ///< rotation centre inside `dest`, 0..1 from top-left
    bool flipX = false;
    bool flipY = false;
    float flash = 0.0f;                   ///< 0..1: how far the picture is blended to white
    const Texture* silhouette = nullptr;  ///< white-with-alpha copy used for `flash`
};

/// A vertex of DrawGeometry: pixel position, colour, normalised texture coordinate.
struct Vertex {
    Vector2 position;
    Color color = Color::White();
    Vector2 uv;
};

/// One block of (rich) text. The strings need only live for the call.
struct TextDraw {
    std::string_view text;
    float fontSize = 32.0f;        ///< pixels (em height)
    Color color = Color::White();  ///< base colour; <color> tags override per run
    RectF rect;                    ///< pixels, top-left origin; the block is aligned in it
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;            ///< break lines to fit rect.w
    bool richText = true;        ///< interpret tags; otherwise show them literally
    std::string_view font;       ///< primary face name; empty = the renderer's primary
    float animationTime = 0.0f;  ///< seconds since this text was set (<incr>, <wave>)
    float lineSpacing = 1.0f;    ///< multiplies the font's line height
};

class Renderer {
public:
    virtual ~Renderer() = default;

    /// Size of the drawing surface in pixels (follows window resizes).
    virtual SizeI OutputSize() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    /// Finishes the frame and presents it.
    virtual void EndFrame() = 0;

    /// False for backends that only need sizes (the null one): TextureCache then skips
    /// rasterising pictures and calls CreateTexture with a null surface.
    virtual bool NeedsPixels() const { return true; }
    /// A texture from a 32-bit surface (not freed here), or of `width`×`height` when
    /// `surface` is null; nullptr with a log line when the backend cannot make one.
    virtual std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface, int width, int height,
                                                   std::string name) = 0;

    virtual void DrawTexture(const TextureDraw& draw) = 0;
    virtual void FillRect(const RectF& rect, Color color) = 0;
    /// An outline `thickness` pixels wide, inside `rect`.
    virtual void DrawRect(const RectF& rect, Color color, float thickness = 1.0f) = 0;
    /// Triangles (three indices each) over `texture` (nullptr = plain colours).
    virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    /// Size in pixels the text takes when laid out as `text` says (rect.w bounds wrapping).
    virtual Vector2 MeasureText(const TextDraw& text) = 0;

    /// Later draws are clipped to `rect` (pixels, top-left origin); nullptr removes the clip.
    virtual void SetClipRect(const RectF* rect) = 0;
    /// Makes the face named `name` (see FontLibrary) the first of the font chain; false
    /// (and the old primary kept) when no such face exists.
    virtual bool SetPrimaryFont(std::string_view name) = 0;
    /// Writes the current frame (call before EndFrame) as PNG; false with a log line on failure.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace dusk
