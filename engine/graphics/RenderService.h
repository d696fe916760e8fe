#pragma once
// Draws a World once per frame in the Render phase: clears to the main camera's
// background, draws every active SpriteRenderer through Camera::Main() — sorted by
// sortingOrder, then higher map y first (lower objects in front), then the order
// they were first enabled in — then every ScreenOverlay (the UI canvases) on top,
// and presents. What draws comes from the World's DrawRegistry, not a walk of the
// scenes. Sprites outside the view are skipped. Warm frames allocate nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/WorldService.h"
#include "engine/graphics/RectF.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureCache.h"

namespace dusk {

class Camera;
class DrawRegistry;
class GameObject;
class ScreenOverlay;
class SpriteRenderer;
class World;

class RenderService : public WorldService {
public:
    /// Owns the renderer (whose window must outlive this service). `assetsRoot` as for
    /// TextureCache (empty = the default).
    explicit RenderService(std::unique_ptr<Renderer> renderer, std::string assetsRoot = {});
    ~RenderService() override;

    Renderer& GetRenderer() { return *_renderer; }
    TextureCache& Textures() { return _textures; }
    SizeI ScreenSize() const { return _renderer->OutputSize(); }

    /// Used when there is no main camera.
    Color clearColor = Color::Black();

    /// Saves the next drawn frame as PNG (the SDL backend only).
    void RequestScreenshot(std::string path);
    /// The font chain's first face (e.g. "NotoSansCJK-SC" for Chinese); false when unknown.
    bool SetPrimaryFont(std::string_view name);
    /// Draws with `renderer` from now on (a window that opened after the World started):
    /// the old renderer's textures are freed, the primary font carries over.
    void SetRenderer(std::unique_ptr<Renderer> renderer);

    /// Sprites drawn in the last frame (after culling).
    int LastSpriteCount() const { return _lastSpriteCount; }

    void OnPhase(FramePhase phase) override;
    /// Draws and presents one frame of `world` now.
    void RenderFrame(World& world);

private:
    struct SpriteItem {
        SpriteRenderer* renderer;
        int order;
        float y;
        int sequence;
        int draw;  // index in _draws
    };
    void DrawSprites(const DrawRegistry& registry, const Camera& camera, SizeI screen);

    std::unique_ptr<Renderer> _renderer;
    TextureCache _textures;
    std::vector<SpriteItem> _sprites;
    std::vector<TextureDraw> _draws;
    std::vector<ScreenOverlay*> _overlays;
    std::string _screenshotPath;
    std::string _primaryFont;
    int _lastSpriteCount = 0;
};

}  // namespace dusk
