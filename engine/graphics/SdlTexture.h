#pragma once
// A texture of the SDL backend. On the software renderer it also keeps its pixels,
// from which SoftwareCopyCache makes copies at the drawn size.
#include <string>

#include "engine/graphics/Texture.h"

struct SDL_Surface;
struct SDL_Texture;

namespace dusk {

class SoftwareCopyCache;

class SdlTexture final : public Texture {
public:
    /// Owns `handle` and `pixels` (may be null); `copies` (may be null) is told when it goes.
    SdlTexture(SDL_Texture* handle, SDL_Surface* pixels, int width, int height, std::string name,
               SoftwareCopyCache* copies);
    ~SdlTexture() override;

    SDL_Texture* Handle() const { return _handle; }
    /// The picture in ARGB8888, kept on the software renderer only; else null.
    SDL_Surface* Pixels() const { return _pixels; }

private:
    SDL_Texture* _handle;
    SDL_Surface* _pixels;
    SoftwareCopyCache* _copies;
};

}  // namespace dusk
