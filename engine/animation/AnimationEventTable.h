#pragma once
// The handlers one component offers to clip events, by event name:
//   table.Add("Attack", [this] { Attack(); })
//        .Add("ShowParticles", [this](const AnimationEvent& e) { ShowParticles(e.intParameter); });
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationName.h"

namespace dusk {

class AnimationEventTable {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    /// Adds a handler taking the event, or taking nothing.
    template <class F>
    AnimationEventTable& Add(std::string_view function, F&& handler) {
        if constexpr (std::is_invocable_v<F&, const AnimationEvent&>) {
            _handlers.emplace_back(AnimationNameHash(function), Handler(std::forward<F>(handler)));
        } else {
            static_assert(std::is_invocable_v<F&>, "a handler takes (const AnimationEvent&) or ()");
            _handlers.emplace_back(
                AnimationNameHash(function),
                [h = std::forward<F>(handler)](const AnimationEvent&) mutable { h(); });
        }
        return *this;
    }
    /// Adds or replaces the handler of `function`.
    template <class F>
    AnimationEventTable& Set(std::string_view function, F&& handler) {
        int hash = AnimationNameHash(function);
        std::erase_if(_handlers, [hash](const auto& entry) { return entry.first == hash; });
        return Add(function, std::forward<F>(handler));
    }
    /// The handler for an event name's hash, or nullptr.
    const Handler* Find(int functionHash) const {
        for (const auto& [hash, handler] : _handlers)
            if (hash == functionHash) return &handler;
        return nullptr;
    }
    bool IsEmpty() const { return _handlers.empty(); }
    /// Forgets every handler, keeping the memory for the next registration.
    void Clear() { _handlers.clear(); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
};

}  // namespace dusk
