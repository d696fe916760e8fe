#pragma once
// A list of callbacks taking the new value of a widget (a slider's value, a toggle's
// state, a drop-down's choice). Like UiEvent, listeners added while it is being
// invoked run from the next Invoke on.
#include <functional>
#include <vector>

namespace dusk {

template <class T>
class UiValueEvent {
public:
    using Callback = std::function<void(T)>;

    void AddListener(Callback callback) { _callbacks.push_back(std::move(callback)); }
    void RemoveAllListeners() { _callbacks.clear(); }
    int ListenerCount() const { return static_cast<int>(_callbacks.size()); }
    /// Calls every listener with `value`, in the order added.
    void Invoke(T value) {
        // Walk a copy, so a listener may change the list (see UiEvent). The copy reuses
        // its storage: a scroll list raises this every frame while it moves.
        if (_invoking) {
            auto calls = _callbacks;
            for (auto& c : calls) c(value);
            return;
        }
        _invoking = true;
        _calls.assign(_callbacks.begin(), _callbacks.end());
        for (auto& c : _calls) c(value);
        _calls.clear();
        _invoking = false;
    }

private:
    std::vector<Callback> _callbacks;
    std::vector<Callback> _calls;
    bool _invoking = false;
};

}  // namespace dusk
