// Every picture the game ships must load through the engine's own TextureCache and
// rasterise to something visible, so a broken SVG fails CI instead of showing the
// magenta checker in the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureCache.h"

using namespace dusk;

namespace {

// Takes the rasterised pixels (unlike the null backend, which wants sizes only)
// and counts the opaque ones; draws nothing.
class PixelCountingRenderer : public Renderer {
public:
    SizeI OutputSize() const override { return {540, 960}; }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    std::unique_ptr<Texture> CreateTexture(SDL_Surface* surface, int width, int height,
                                           std::string name) override {
        lastOpaque = 0;
        if (surface && SDL_LockSurface(surface) == 0) {
            for (int y = 0; y < surface->h; ++y) {
                const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < surface->w; ++x) lastOpaque += row[x * 4 + 3] > 16 ? 1 : 0;
            }
            SDL_UnlockSurface(surface);
        }
        return std::make_unique<Texture>(width, height, std::move(name));
    }
    void DrawTexture(const TextureDraw&) override {}
    void FillRect(const RectF&, Color) override {}
    void DrawRect(const RectF&, Color, float) override {}
    void DrawGeometry(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    void DrawText(const TextDraw&) override {}
    Vector2 MeasureText(const TextDraw&) override { return {}; }
    void SetClipRect(const RectF*) override {}
    bool SetPrimaryFont(std::string_view) override { return false; }
    bool SaveScreenshot(const std::string&) override { return false; }

    int lastOpaque = 0;
};

TEST(SpriteAssets, EverySvgRasterisesToAVisiblePicture) {
    std::string root = TextureCache::DefaultAssetsRoot();
    std::filesystem::path sprites = std::filesystem::path(root) / "sprites";
    ASSERT_TRUE(std::filesystem::is_directory(sprites)) << sprites;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            paths.push_back(std::filesystem::relative(entry.path(), sprites)
                                .replace_extension()
                                .generic_string());
    ASSERT_FALSE(paths.empty());

    PixelCountingRenderer renderer;
    TextureCache cache(renderer, root);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const SpriteInfo& info = cache.Info(path);
        ASSERT_TRUE(info.found) << "no readable size";
        // A little smaller than the intrinsic size, as the game draws sprites zoomed out.
        const Texture& texture = cache.Get(path, info.size.x * 0.5f, info.size.y * 0.5f);
        int opaque = renderer.lastOpaque;
        EXPECT_NE(&texture, &cache.Placeholder());
        EXPECT_GT(opaque, 0) << "rasterises to an empty picture";
    }
    EXPECT_TRUE(cache.MissingPaths().empty());
}

}  // namespace
