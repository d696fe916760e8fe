#pragma once
// A list of callbacks with no arguments (a button's onClick). Listeners added while
// it is being invoked run from the next Invoke on.
#include <functional>
#include <vector>

namespace dusk {

class UiEvent {
public:
    using Callback = std::function<void()>;

    void AddListener(Callback callback) { _callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { _callbacks.clear(); }
    int ListenerCount() const { return static_cast<int>(_callbacks.size()); }
    /// Calls every listener in the order added.
    void Invoke() {
        // A copy: a listener may add listeners or clear the list (a popup rebuilding
        // its buttons) without breaking this walk.
        auto calls = _callbacks;
        for (auto& c : calls) c();
    }

private:
    std::vector<Callback> _callbacks;
};

}  // namespace dusk
