/*
 * Gives the animator tests a world to run in, a sample controller and a component that records
 * what an animator reports. A test parses a controller text, hands the result to Make, then either
 * calls Advance on the returned animator or steps the whole world through run. It reads the
 * outcome from State and from log, which belongs to the object made last.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorService.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace dusk::test {

/// Writes every clip event and state entry of its object's animator to `calls`.
class EventLog : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    std::vector<std::string> entered;

    void RegisterAnimationEvents(AnimationEventTable& table) override {
        // The lambda copies the pointer, which leads to a string literal, so it stays valid after
        // the loop. Capturing name by reference would leave it dangling.
        for (const char* name : {"StepLeft", "StepRight", "Lap", "Attack", "Hide", "Shown", "Tick"})
            table.Add(name, [this, name] { calls.emplace_back(name); });
        // The argument is written into the text, so a test can see that it arrived: an event with
        // "int" 1 is recorded as Particles(1).
        table.Add("Particles", [this](const AnimationEvent& e) {
            calls.push_back("Particles(" + std::to_string(e.intParameter) + ")");
        });
    }
    void OnAnimatorStateEnter(Animator&, const AnimatorStateInfo& info) override {
        entered.emplace_back(info.name);
    }
    /// The calls so far, joined by spaces, then forgotten.
    std::string Take() {
        // A space is added only once out has text, so no calls give an empty string. The list of
        // entered states is left untouched and keeps growing over the test.
        std::string out;
        for (const std::string& c : calls) out += (out.empty() ? "" : " ") + c;
        calls.clear();
        return out;
    }
};

/// A zombie-like controller: idle, walk with footsteps, attack, a hit reaction,
/// death from any state, and a fast state reached by numeric conditions.
inline const char* kZombieController = R"({
  "name": "zombie",
  "parameters": [
    {"name": "Walk", "type": "Bool"}, {"name": "Attack", "type": "Bool"},
    {"name": "Death", "type": "Bool"}, {"name": "Hit", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "default": 1.0}, {"name": "Mode", "type": "Int"}
  ],
  "states": [
    {"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"},
    {"name": "Attack", "clip": "attack"}, {"name": "Hit", "clip": "hit"},
    {"name": "Die", "clip": "die"}, {"name": "Fast"}
  ],
  "transitions": [
    {"from": "Any", "to": "Die", "when": ["Death"]},
    {"from": "Any", "to": "Hit", "when": ["Hit"]},
    {"from": "Idle", "to": "Walk", "when": ["Walk"]},
    {"from": "Walk", "to": "Idle", "when": ["!Walk"]},
    {"from": "Idle", "to": "Attack", "when": ["Attack"]},
    {"from": "Attack", "to": "Idle", "when": ["!Attack"]},
    {"from": "Hit", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Fast", "when": ["Speed > 2"]},
    {"from": "Idle", "to": "Fast", "when": ["Mode == 3"]}
  ],
  "clips": {
    "idle": {"length": 1.0, "loop": true},
    "walk": {"length": 0.5, "loop": true, "events": [
      {"time": 0.0, "function": "StepLeft"}, {"time": 0.25, "function": "StepRight"},
      {"time": 0.5, "function": "Lap"}]},
    "attack": {"length": 1.0, "loop": true, "events": [
      {"time": 0.6, "function": "Attack"}, {"time": 0.6, "function": "Particles", "int": 1}]},
    "hit": {"length": 0.3},
    "die": {"length": 1.0, "events": [{"time": 1.0, "function": "Hide"}]}
  }
})";

// GoogleTest builds a new fixture for each test, so no world, object or log carries over.
class AnimatorFixture : public ::testing::Test {
protected:
    // A text that does not parse gives null, and the file name passed here is what log messages
    // show.
    std::shared_ptr<const AnimatorController> Controller(const char* text) {
        return AnimatorController::Parse(text, "test.json");
    }
    /// An object with an animator running `controller` and an event log.
    Animator& Make(std::shared_ptr<const AnimatorController> controller,
                   const char* name = "zombie") {
        GameObject& o = world.CreateObject(name);
        // A second Make repoints log, so the events of the earlier object can no longer be read
        // through it.
        log = &o.AddComponent<EventLog>();
        return o.AddComponent<Animator>(std::move(controller));
    }
    std::string State(const Animator& a) const { return std::string(a.CurrentStateInfo().name); }

    // Must stay above run: members are built in this order, and run takes the world. One frame of
    // run is 0.1 s, so Frames(3) moves an animator on by 0.3 s.
    World world;
    FixedStepRunner run{world, 0.1};
    EventLog* log = nullptr;
};

}  // namespace dusk::test
