/*
 * Draws the frame timings from the world's FrameStats as two lines of text on a translucent black
 * box, and draws nothing while that service is absent.
 */
#include "engine/app/DebugOverlay.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/app/FrameStats.h"
#include "engine/core/World.h"
#include "engine/graphics/Renderer.h"

namespace dusk {

void DebugOverlay::DrawOverlay(OverlayContext& context) {
    const FrameStats* stats = GetWorld().GetService<FrameStats>();
    if (!stats) return;
    std::string text = fmt::format("{:.0f} fps  {:.1f} ms\nsim {:.1f} ms  draw {:.1f} ms",
                                   stats->FramesPerSecond(), stats->FrameMilliseconds(),
                                   stats->SimulationMilliseconds(), stats->DrawMilliseconds());
    // Box and padding are multiples of the font size, so they scale together: a height of 960
    // gives size 20 and a box 260 by 58, and below 672 the floor of 14 holds.
    float size = std::max(14.0f, context.screen.height / 48.0f);
    RectF box{0.0f, 0.0f, size * 13.0f, size * 2.9f};
    context.renderer.FillRect(box, Color{0.0f, 0.0f, 0.0f, 0.6f});
    TextDraw draw;
    draw.text = text;
    draw.fontSize = size;
    draw.color = Color::FromRgba8(140, 255, 140);
    draw.rect = {size * 0.4f, size * 0.3f, box.w - size * 0.8f, box.h - size * 0.6f};
    draw.wrap = false;
    draw.richText = false;
    context.renderer.DrawText(draw);
}

}  // namespace dusk
