#pragma once
// A rotated textured quad drawn straight into the software renderer's surface. SDL's
// software renderer rotates through temporary surfaces made and freed on every draw;
// this samples the picture once per covered pixel (bilinear, premultiplied, so edges
// stay smooth) and blends it over the target, with nothing allocated.
#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SoftwarePicture.h"

namespace dusk::SoftwareQuad {

/// Draws `picture` as `draw` places it (dest rect, pivot, clockwise
/// rotation in degrees, flips; the whole picture), tinted by `tint`, over `target`
/// (32-bit xRGB) inside `clip` (target pixels). False, drawing nothing, when a
/// surface is of another format: the caller draws another way.
bool Draw(SDL_Surface& target, const SDL_Rect& clip, const SoftwarePicture& picture,
          const TextureDraw& draw, Color tint);

}  // namespace dusk::SoftwareQuad
