#pragma once
// A texture of the SDL backend. On the software renderer it also keeps its pixels,
// drawn straight when unrotated at its own size, from which SoftwareCopyCache makes
// copies at other drawn sizes.
#include <string>

#include "engine/graphics/SoftwarePicture.h"
#include "engine/graphics/Texture.h"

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
    SDL_Surface* Pixels() const { return _picture.Pixels(); }
    /// The same pixels, ready to be drawn straight; draws nothing when there are none.
    const SoftwarePicture& Picture() const { return _picture; }

private:
    SDL_Texture* _handle;
    SoftwarePicture _picture;
    SoftwareCopyCache* _copies;
};

}  // namespace dusk
