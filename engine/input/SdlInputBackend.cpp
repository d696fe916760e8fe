/*
 * Converts SDL pointer events to drawable pixels and queues them until the next Drain. HandleEvent
 * filters by event type, then sends mouse points through a scale of pixels per window point and
 * finger coordinates through a scale by the whole drawable size. Both conversions flip y and
 * measure the window at that moment, so an event queued before a resize keeps the position it had.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

namespace dusk {

namespace {
// SDL numbers the middle button before the right one, so the indices are mapped one by one. Extra
// buttons give -1 and are dropped by the caller.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

struct Metrics {
    // Ones rather than zeros, so the division in FromWindowPoints stays valid without a window.
    float windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
};

Metrics Measure(SDL_Window* window) {
    Metrics m;
    if (!window) return m;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_Renderer* r = SDL_GetRenderer(window);
    // The renderer's output size is preferred; without a renderer, or when the query fails, the GL
    // drawable is measured.
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0) SDL_GL_GetDrawableSize(window, &pw, &ph);
    // With no usable pixel size, one window point counts as one pixel.
    if (pw <= 0 || ph <= 0) pw = w, ph = h;
    m.windowW = static_cast<float>(w > 0 ? w : 1);
    m.windowH = static_cast<float>(h > 0 ? h : 1);
    m.pixelW = static_cast<float>(pw > 0 ? pw : 1);
    m.pixelH = static_cast<float>(ph > 0 ? ph : 1);
    return m;
}
}  // namespace

Vector2 SdlInputBackend::FromWindowPoints(float x, float y) const {
    Metrics m = Measure(_window);
    float px = x * m.pixelW / m.windowW;
    float py = y * m.pixelH / m.windowH;
    // In an 800x600 window with a 1600x1200 drawable, the point (100, 50) is (200, 100) from the
    // top left and so becomes (200, 1100).
    return {px, m.pixelH - py};
}

Vector2 SdlInputBackend::FromNormalised(float x, float y) const {
    Metrics m = Measure(_window);
    return {x * m.pixelW, m.pixelH - y * m.pixelH};
}

bool SdlInputBackend::HandleEvent(const SDL_Event& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Returns true although nothing is queued: the result tells what kind of event it was,
            // not whether it was used.
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int b = ButtonIndex(event.button.button);
            if (b < 0) return true;
            InputEvent e{event.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp,
                         FromWindowPoints(static_cast<float>(event.button.x),
                                          static_cast<float>(event.button.y)),
                         b};
            _queue.push_back(e);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            _queue.push_back({T::MouseMove, FromWindowPoints(static_cast<float>(event.motion.x),
                                                             static_cast<float>(event.motion.y))});
            return true;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // SDL reverses the values under flipped scrolling; the sign turns them back, so y > 0
            // still means away from the user.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputEvent e{T::Wheel};
            e.wheel = {event.wheel.preciseX * sign, event.wheel.preciseY * sign};
            _queue.push_back(e);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            T type = event.type == SDL_FINGERDOWN ? T::FingerDown
                     : event.type == SDL_FINGERUP ? T::FingerUp
                                                  : T::FingerMove;
            // Finger ids are 64-bit and device-specific; the low bits are unique enough
            // among the few fingers down at once.
            InputEvent e{type, FromNormalised(event.tfinger.x, event.tfinger.y), 0,
                         static_cast<int>(event.tfinger.fingerId & 0x7fffffff)};
            // The mask also clears the sign bit, so no finger id can equal the -1 that means no
            // primary finger in InputState.
            _queue.push_back(e);
            return true;
        }
        default:
            return false;
    }
}

void SdlInputBackend::Drain(std::vector<InputEvent>& out) {
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

}  // namespace dusk
