#pragma once
// A picture kept for the software renderer, blended unrotated straight into the
// window surface. SDL's blitter blends every pixel of a picture's box, clear or not,
// one at a time, and takes a slower generic path when the picture is tinted; the
// range circles of a full town alone cover millions of pixels a frame. This knows
// which part of each row is not clear (found once) and blends the rest four pixels
// at a time (eight with AVX2), with SDL's own arithmetic, so what shows stays the same.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace dusk {

class SoftwarePicture {
public:
    /// Takes `pixels` (ARGB8888; null: an empty picture that draws nothing).
    explicit SoftwarePicture(SDL_Surface* pixels);
    ~SoftwarePicture();
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;

    SDL_Surface* Pixels() const { return _pixels; }
    int Width() const { return _pixels ? _pixels->w : 0; }
    int Height() const { return _pixels ? _pixels->h : 0; }
    size_t Bytes() const;
    /// The smallest box holding every pixel that is not clear (empty when all are).
    const SDL_Rect& Visible() const { return _visible; }

    /// How many pixels a row blend takes at a time: the widest the processor has, or
    /// four (what a processor without AVX2 gets; tests draw both).
    enum class Blend { Widest, Four };
    /// True where `Blend::Widest` blends eight pixels at a time (AVX2).
    static bool HasEightWide();

    /// Blends the picture with its top-left at (x, y) over `target` (32-bit xRGB) inside
    /// `clip` (target pixels), tinted by `tint`; the target's top byte is kept. False,
    /// drawing nothing, when the target is of another format: the caller draws another way.
    /// Every width gives the same pixels.
    bool Draw(SDL_Surface& target, const SDL_Rect& clip, int x, int y, Color tint,
              Blend blend = Blend::Widest) const;

private:
    struct Span {
        int from = 0;  ///< first pixel that is not clear
        int to = 0;    ///< one past the last; from == to: a clear row
    };
    SDL_Surface* _pixels;
    std::vector<Span> _rows;
    SDL_Rect _visible{0, 0, 0, 0};
};

}  // namespace dusk
