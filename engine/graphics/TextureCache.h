#pragma once
// Pictures by resource path, exactly as the game names them ("Icons/Powerups/
// icon_powerup_3"), read from <assets root>/sprites/<path>.svg and rasterised at
// the size they are drawn. Textures are cached per path and size bucket (sizes
// grow in steps of 25 %, so zooming re-rasterises rarely). A missing or unreadable
// picture gives a magenta checker placeholder and one log line per path; nothing
// here ever fails the caller.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Vector2.h"
#include "engine/graphics/Texture.h"

namespace dusk {

class Renderer;

/// What the cache knows about a picture without drawing it.
struct SpriteInfo {
    bool found = false;  ///< false: the placeholder stands in
    Vector2 size;        ///< intrinsic size in SVG pixels (the placeholder is 64×64)
};

class TextureCache {
public:
    /// `assetsRoot` is the folder holding sprites/; empty = DefaultAssetsRoot().
    TextureCache(Renderer& renderer, std::string assetsRoot = {});
    ~TextureCache();

    /// The build's assets folder: $DUSKTOWN_ASSETS if set, else the source tree's
    /// assets/ when it exists, else the installed data folder.
    static std::string DefaultAssetsRoot();
    const std::string& AssetsRoot() const { return _root; }
    /// Changes the folder and forgets every cached picture.
    void SetAssetsRoot(std::string root);

    /// Intrinsic size from the SVG's width/height (or viewBox); cached, cheap.
    const SpriteInfo& Info(std::string_view path);
    /// Info through the running World's RenderService, or read from the default assets
    /// folder when nothing draws (headless game code still gets real sizes).
    static SpriteInfo LookUp(std::string_view path);
    /// The picture for drawing about `pixelWidth`×`pixelHeight` pixels; never null
    /// (the placeholder for missing pictures). Valid until the cache is cleared.
    const Texture& Get(std::string_view path, float pixelWidth, float pixelHeight);
    /// A white copy of the picture with its alpha, for the flash effect.
    const Texture& GetSilhouette(std::string_view path, float pixelWidth, float pixelHeight);
    /// The magenta checker drawn for missing pictures.
    const Texture& Placeholder();

    /// Frees every texture (renderer change, memory pressure).
    void Clear();
    size_t TextureCount() const { return _textures.size(); }
    /// Paths reported missing so far (each logged once).
    const std::unordered_set<std::string>& MissingPaths() const { return _missing; }

private:
    const Texture& Load(std::string_view path, float pixelWidth, float pixelHeight,
                        bool silhouette);
    std::string FileFor(std::string_view path) const;
    void ReportMissing(std::string_view path, std::string_view why);

    Renderer& _renderer;
    std::string _root;
    std::unordered_map<std::string, SpriteInfo> _info;
    std::unordered_map<std::string, std::unique_ptr<Texture>> _textures;
    std::unordered_set<std::string> _missing;
    std::unique_ptr<Texture> _placeholder;
    std::string _keyScratch;
};

}  // namespace dusk
