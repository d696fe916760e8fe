#pragma once
// Builds each frame's pointer state in the Input phase (before Update) from the
// events of its backends, drained in the order the backends were added. Game code
// reads the state through the static Input facade.
#include <memory>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace dusk {

class InputService : public WorldService {
public:
    /// Adds a backend the service owns; returns it for the caller to feed.
    template <class T, class... Args>
    T& AddBackend(Args&&... args) {
        auto b = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *b;
        _backends.push_back(std::move(b));
        return ref;
    }
    /// The first backend of type T, or nullptr.
    template <class T>
    T* GetBackend() const {
        for (const auto& b : _backends)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    const InputState& State() const { return _state; }
    /// Ends every held button and finger in the next frame (focus lost, pause).
    void ReleaseAll() { _releaseAll = true; }

    void OnPhase(FramePhase phase) override;
    /// Drains the backends and builds the new frame's state now.
    void BeginFrame();

private:
    std::vector<std::unique_ptr<InputBackend>> _backends;
    std::vector<InputEvent> _events;
    InputState _state;
    bool _releaseAll = false;
};

}  // namespace dusk
