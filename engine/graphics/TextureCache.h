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
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/graphics/RectF.h"
#include "engine/graphics/Texture.h"

struct SDL_Surface;

namespace dusk {

class Renderer;

/// What the cache knows about a picture without drawing it.
struct SpriteInfo {
    bool found = false;  ///< false: the placeholder stands in
    Vector2 size;        ///< intrinsic size in SVG pixels (the placeholder is 64×64)
};

/// A picture remembered by whoever draws it (a sprite), so that a frame drawing the
/// same picture at the same size bucket looks nothing up by name. Filled by
/// TextureCache::Get; stale once the path, the bucket or the cache's generation changes.
struct TextureSlot {
    /// The path, held in the slot itself so that filling a slot never allocates (a
    /// pooled sprite's first flash, a zombie's new looks). A longer path is not held:
    /// the slot then never matches and the picture is looked up by name.
    class Path {
    public:
        static constexpr size_t kRoom = 64;
        void assign(std::string_view p) {
            _length = p.size() <= kRoom ? p.size() : kTooLong;
            if (_length != kTooLong) p.copy(_chars, _length);
        }
        friend bool operator==(const Path& a, std::string_view b) {
            return a._length != kTooLong && std::string_view(a._chars, a._length) == b;
        }

    private:
        static constexpr size_t kTooLong = kRoom + 1;
        char _chars[kRoom] = {};
        size_t _length = 0;
    };
    Path path;
    SpriteInfo info;
    int bucket = -1;
    float width = -1.0f;  ///< the drawn size last asked for
    float height = -1.0f;
    const Texture* texture = nullptr;
    unsigned generation = 0;  ///< 0: empty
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
    /// Get through `slot`: when it holds this path at the same size bucket, its texture
    /// without a look-up by name.
    const Texture& Get(TextureSlot& slot, std::string_view path, float pixelWidth,
                       float pixelHeight, bool silhouette = false);
    /// A white copy of the picture with its alpha, for the flash effect.
    const Texture& GetSilhouette(std::string_view path, float pixelWidth, float pixelHeight);
    /// The magenta checker drawn for missing pictures.
    const Texture& Placeholder();

    /// Frees every texture (renderer change, memory pressure).
    void Clear();
    /// Draws with `renderer` from now on; the old renderer's textures are freed, and
    /// those it was asked for are made for the new one at once (the next frame draws
    /// them), rasterised on several threads.
    void SetRenderer(Renderer& renderer);
    /// While the renderer needs no pixels: rasterise each picture asked for on threads of
    /// their own, ahead of a renderer that will need them (a window still opening).
    void RasterizeAhead();
    size_t TextureCount() const { return _textures.size(); }
    /// Paths reported missing so far (each logged once).
    const std::unordered_set<std::string>& MissingPaths() const { return _missing; }

private:
    /// A texture as asked for: the picture, its size bucket, white or not.
    struct Request {
        std::string path;
        int bucket = 0;
        bool silhouette = false;
    };
    struct Made {
        std::unique_ptr<Texture> texture;
        Request request;
    };

    const Texture& Load(std::string_view path, float pixelWidth, float pixelHeight,
                        bool silhouette);
    static float BucketSide(const SpriteInfo& info, float pixelWidth, float pixelHeight);
    std::string FileFor(std::string_view path) const;
    void ReportMissing(std::string_view path, std::string_view why);
    /// The cache's key: path, "#" (or "#s" for the silhouette) and the bucket.
    static std::string KeyOf(const Request& request);
    /// The pixel size of a request's texture.
    SizeI PixelsOf(const Request& request);
    SDL_Surface* Rasterize(const Request& request);
    /// Any thread: the SVG file drawn at `size`, or nullptr.
    static SDL_Surface* RasterizeFile(const std::string& file, SizeI size, bool silhouette);
    /// Makes the texture from `surface` (freed here) and caches it; nullptr when it failed.
    const Texture* Adopt(Request request, SDL_Surface* surface);
    /// Rasterises `requests` on several threads, then makes their textures.
    void MakeAhead(std::vector<Request> requests);

    Renderer* _renderer;
    std::string _root;
    std::unordered_map<std::string, SpriteInfo> _info;
    std::unordered_map<std::string, Made> _textures;
    std::unordered_set<std::string> _missing;
    std::unique_ptr<Texture> _placeholder;
    struct Ahead;
    std::unique_ptr<Ahead> _ahead;
    std::string _keyScratch;
    // Bumped whenever textures are freed, so that no slot keeps a freed one.
    unsigned _generation = 1;
};

}  // namespace dusk
