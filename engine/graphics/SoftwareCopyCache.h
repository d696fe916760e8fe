#pragma once
// SDL's software renderer stretches a picture drawn at another size than its texture
// on every draw (through temporary surfaces), and mirrors a flipped one through its
// rotation path. This cache keeps a copy of a texture at exactly the drawn size,
// mirrored when asked, made once with SDL's own linear stretch, so the draw is a plain
// blend with the same pixels. A copy is made only for a size asked for in two frames
// running (a zoom or a scale animation draws each size once and keeps stretching),
// and is freed after kUnusedFrames frames without a draw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace dusk {

class SdlTexture;
class SoftwarePicture;

class SoftwareCopyCache {
public:
    static constexpr long kUnusedFrames = 120;
    /// Copies stop being made past this many bytes of pixels.
    static constexpr size_t kMaxBytes = 96u << 20;

    SoftwareCopyCache() = default;
    ~SoftwareCopyCache();
    SoftwareCopyCache(const SoftwareCopyCache&) = delete;
    SoftwareCopyCache& operator=(const SoftwareCopyCache&) = delete;

    /// `texture` at exactly `width`×`height` pixels, mirrored as asked; null when there is
    /// none yet (first sight of the size, no pixels kept, over budget): draw the original.
    const SoftwarePicture* Get(const SdlTexture& texture, int width, int height, bool flipX,
                               bool flipY);
    /// Drops the copies of a texture that is being destroyed.
    void Forget(const SdlTexture& texture);
    /// Once per presented frame: frees the copies left unused.
    void EndFrame();
    size_t CopyCount() const;

private:
    struct Key {
        const SdlTexture* texture;
        int width;
        int height;
        bool flipX;
        bool flipY;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::unique_ptr<SoftwarePicture> copy;  // null: seen, not made yet
        long lastUsed = 0;
        size_t bytes = 0;
    };
    static std::unique_ptr<SoftwarePicture> Make(const SdlTexture& texture, const Key& key);

    std::unordered_map<Key, Entry, KeyHash> _entries;
    long _frame = 0;
    size_t _bytes = 0;
};

}  // namespace dusk
