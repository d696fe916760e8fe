// 500 animated characters advancing one 60 Hz frame at a time through the
// AnimatorService: a looping walk with footstep events, idle, and an attack
// with an impact event, switched by parameters every second or so. Reports the
// time per frame (all animators) and per animator.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorService.h"
#include "engine/core/World.h"

namespace {

using namespace dusk;

constexpr int kAnimators = 500;

constexpr const char* kController = R"({
  "name": "bench",
  "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Attack", "type": "Bool"},
                 {"name": "Hit", "type": "Trigger"}],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"},
             {"name": "Attack", "clip": "attack"}, {"name": "Hit", "clip": "hit"}],
  "transitions": [
    {"from": "Any", "to": "Hit", "when": ["Hit"]},
    {"from": "Hit", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Walk", "when": ["Walk"]},
    {"from": "Walk", "to": "Idle", "when": ["!Walk"]},
    {"from": "Idle", "to": "Attack", "when": ["Attack"]},
    {"from": "Attack", "to": "Idle", "when": ["!Attack"]}
  ],
  "clips": {
    "idle": {"length": 1.2, "loop": true, "tracks": {"scale": [[0, 1, 1], [0.6, 1, 1.03], [1.2, 1, 1]]}},
    "walk": {"length": 0.6, "loop": true,
             "tracks": {"offset": [[0, 0, 0], [0.15, 0, 0.04], [0.3, 0, 0], [0.45, 0, 0.04], [0.6, 0, 0]],
                        "rotation": [[0, -4], [0.3, 4], [0.6, -4]],
                        "sprite": [[0, "walk_1"], [0.3, "walk_2"]]},
             "events": [{"time": 0.0, "function": "Step"}, {"time": 0.3, "function": "Step"}]},
    "attack": {"length": 0.8, "loop": true,
               "tracks": {"scale": [[0, 1], [0.4, 1.1], [0.8, 1]], "rotation": [[0, 0], [0.4, -12], [0.8, 0]]},
               "events": [{"time": 0.45, "function": "Impact"}]},
    "hit": {"length": 0.2, "tracks": {"tint": [[0, 1, 0.4, 0.4], [0.2, 1, 1, 1]]}}
  }
})";

class Body : public Component, public AnimationEventReceiver, public AnimationTarget {
public:
    int steps = 0;
    int impacts = 0;
    Color color;
    std::string_view sprite;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        t.Add("Step", [this] { ++steps; }).Add("Impact", [this] { ++impacts; });
    }
    void SetAnimatedColor(const Color& c) override { color = c; }
    void SetAnimatedSprite(std::string_view s) override { sprite = s; }
};

void BM_AnimatorsAdvance(benchmark::State& state) {
    World world;
    auto& service = AnimatorService::Of(world);
    auto controller = AnimatorController::Parse(kController, "bench");
    std::vector<Animator*> animators;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject& o = world.CreateObject("zombie");
        o.AddComponent<Body>();
        animators.push_back(&o.AddComponent<Animator>(controller));
    }
    const int walk = Animator::StringToHash("Walk");
    const int attack = Animator::StringToHash("Attack");
    const int hit = Animator::StringToHash("Hit");
    long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kAnimators; ++i) {
            // Each character changes its mind about once a second, not all at once.
            if ((frame + i) % 60 == 0) {
                Animator* a = animators[i];
                int mood = static_cast<int>((frame + i) / 60 % 3);
                a->SetBool(walk, mood == 0);
                a->SetBool(attack, mood == 1);
                if (mood == 2) a->SetTrigger(hit);
            }
        }
        world.GetTime().Advance(1.0 / 60.0);
        service.OnPhase(FramePhase::Animation);
    }
    // The benchmark's time is one frame of all animators; these are seconds
    // (shown with an SI prefix) per frame and per animator.
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kAnimators,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnimatorsAdvance);

}  // namespace

BENCHMARK_MAIN();
