/*
 * Keeps a World's enabled animators in one list, advances them in the Animation phase and caches
 * the controllers they load. Each animator stores its own slot number, so it can leave without a
 * search. Leaving only blanks the slot, and the holes are closed after the next pass.
 */
#include "engine/animation/AnimatorService.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace dusk {

AnimatorService& AnimatorService::Of(World& world) {
    if (auto* s = world.GetService<AnimatorService>()) return *s;
    return world.AddService<AnimatorService>(world);
}

void AnimatorService::Register(Animator& animator) {
    if (animator._serviceIndex >= 0) return;
    animator._serviceIndex = static_cast<int>(_animators.size());
    _animators.push_back(&animator);
}

void AnimatorService::Unregister(Animator& animator) {
    if (animator._serviceIndex < 0) return;
    // The slot is blanked, not erased, because an event can unregister an animator while OnPhase
    // walks the list; erasing would shift the others away from their stored indices.
    _animators[animator._serviceIndex] = nullptr;
    animator._serviceIndex = -1;
    _holes = true;
}

size_t AnimatorService::AnimatorCount() const {
    return static_cast<size_t>(std::count_if(_animators.begin(), _animators.end(),
                                             [](const Animator* a) { return a != nullptr; }));
}

void AnimatorService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Animation) return;
    const TimeState& time = _world.GetTime();
    // Animators enabled during the pass (by an event) start with the next frame.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animator* a = _animators[i])
            a->Advance(a->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    if (_holes) {
        size_t w = 0;
        for (Animator* a : _animators) {
            if (!a) continue;
            // The stored index must follow the move, or a later Unregister would blank another
            // animator's slot.
            a->_serviceIndex = static_cast<int>(w);
            _animators[w++] = a;
        }
        _animators.resize(w);
        _holes = false;
    }
}

std::shared_ptr<const AnimatorController> AnimatorService::Load(const std::string& path) {
    auto it = _cache.find(path);
    if (it != _cache.end()) return it->second;
    // Marked before parsing, so a "base" loop reads as unusable instead of recursing.
    _cache[path] = nullptr;
    std::filesystem::path file =
        _root.empty() ? std::filesystem::path(path) : std::filesystem::path(_root) / path;
    std::shared_ptr<const AnimatorController> controller;
    if (std::optional<std::string> text = AnimatorController::kAsset.Read(file.string())) {
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        controller =
            AnimatorController::Parse(*text, path, [this, folder](const std::string& base) {
                // Normalizing gives one cache key per file: "a/b.json" naming "../c.json" loads
                // "c.json".
                return Load((folder / base).lexically_normal().string());
            });
    }
    // A failure is cached as nullptr too, so a bad path is neither read nor logged again.
    _cache[path] = controller;
    return controller;
}

}  // namespace dusk
