/*
 * Pairs an SDL texture with its picture and releases the handle on destruction.
 */
#include "engine/graphics/SdlTexture.h"

#include <SDL.h>

#include "engine/graphics/SoftwareCopyCache.h"

namespace dusk {

SdlTexture::SdlTexture(SDL_Texture* handle, SDL_Surface* pixels, int width, int height,
                       std::string name, SoftwareCopyCache* copies)
    : Texture(width, height, std::move(name)), _handle(handle), _picture(pixels), _copies(copies) {}

SdlTexture::~SdlTexture() {
    // The cache must still be alive here, so textures go before their renderer.
    if (_copies) _copies->Forget(*this);
    SDL_DestroyTexture(_handle);
}

}  // namespace dusk
