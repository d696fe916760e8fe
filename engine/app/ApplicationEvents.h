#pragma once
// The application's focus, pause and quit, delivered to every active and enabled
// component that implements ApplicationListener, in scene order (the persistent
// scene last). The main loop and the console drive it; game code may read the state.
#include "engine/core/WorldService.h"

namespace dusk {

class World;

class ApplicationEvents : public WorldService {
public:
    explicit ApplicationEvents(World& world) : _world(world) {}

    /// The service of the current World, or nullptr.
    static ApplicationEvents* Current();

    bool HasFocus() const { return _focus; }
    bool IsPaused() const { return _paused; }
    bool IsQuitting() const { return _quitting; }

    /// Tells the listeners when the focus changes; losing it also lets go of held input.
    /// Returns whether it changed.
    bool SetFocus(bool hasFocus);
    /// Tells the listeners when the pause state changes; returns whether it changed.
    bool SetPaused(bool paused);
    /// Tells the listeners once that the app quits; later calls do nothing.
    void Quit();

private:
    template <class Call>
    void Broadcast(Call call);

    World& _world;
    bool _focus = true;
    bool _paused = false;
    bool _quitting = false;
};

}  // namespace dusk
