#pragma once
// The window's pointer: the main loop hands it every SDL event (HandleEvent) and
// the InputService drains the converted events once per frame. Mouse positions
// are scaled from window points to drawable pixels and flipped to the bottom-left
// origin; finger events (normalised by SDL) are scaled to drawable pixels. Mouse
// events that SDL synthesises from touches are ignored, since fingers already
// drive the primary button.
#include <vector>

#include "engine/input/InputBackend.h"

struct SDL_Window;
union SDL_Event;

namespace dusk {

class SdlInputBackend final : public InputBackend {
public:
    /// `window` must outlive the backend; its size is read at every event.
    explicit SdlInputBackend(SDL_Window* window) : _window(window) {}

    /// Converts one SDL event; returns true when it was a pointer event.
    bool HandleEvent(const SDL_Event& event);
    void Drain(std::vector<InputEvent>& out) override;

private:
    Vector2 FromWindowPoints(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;

    SDL_Window* _window;
    std::vector<InputEvent> _queue;
};

}  // namespace dusk
