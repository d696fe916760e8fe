/*
 * Builds the power-ups' objects in code, with the JSON animation controllers that drive them. The
 * ice cube, molotov, nuke and turbine are templates of their own; the fan, launcher, molotov range
 * and spikes are added to a hut's or wall's own hierarchy. Much of the timing lives in the clips,
 * whose events name functions such as Explode or Hide, so moving an event also moves the moment of
 * its effect. AddPowerUps joins the parts for a world: templates first, then pool entries, then
 * the manager and its bar.
 */
#include "game/Scenes/PowerupTemplates.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Wall.h"
#include "game/Bullets/NukeActivate.h"
#include "game/Bullets/NukeBomb.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/PowerUpManager.h"
#include "game/Powerups/HutNukeHelper.h"
#include "game/Powerups/IceCube.h"
#include "game/Powerups/Molotov.h"
#include "game/Powerups/MolotovHelper.h"
#include "game/Powerups/MolotovkaRange.h"
#include "game/Powerups/Spikes.h"
#include "game/Powerups/SpikesHelper.h"
#include "game/Powerups/TriggerForward.h"
#include "game/Powerups/Ventilator.h"
#include "game/Powerups/WindTurbine.h"
#include "game/Scenes/TemplateParts.h"
#include "game/UI/UIPopupPowerupIndicator.h"
#include "game/UI/UIPowerUpBar.h"

namespace dusk::game {

namespace {

using TemplateParts::Child;
using TemplateParts::PictureOn;

// Effects draw above the towers and zombies; the spikes and fan sit with the town.
constexpr int kEffectOrder = 46;
// The base of a small range: the parts below add 0 to 4 to it, giving 6 to 10, which stays well
// under kEffectOrder.
constexpr int kTownEffectOrder = 6;
// The push area's circle is scaled by fanPushbackRange (40 by default): 0.05 × 40 = 2 units.
constexpr float kPushAreaRadius = 0.05f;

// The cube falls from two units up, lands (Arrived), and melts away (Hide).
constexpr const char* kIceCubeController = R"({
  "name": "ice_cube", "states": [{"name": "Drop", "clip": "drop"}], "defaultState": "Drop",
  "clips": {"drop": {"length": 1.1,
    "tracks": {"offset": [[0, 0, 2.0], [0.35, 0, 0], [0.45, 0, 0.06], [0.55, 0, 0]],
               "scale": [[0.35, 1.15, 0.85], [0.5, 1, 1]],
               "alpha": [[0, 0.4], [0.15, 1], [0.8, 1], [1.1, 0]]},
    "events": [{"time": 0.35, "function": "Arrived"}, {"time": 1.1, "function": "Hide"}]}}
})";

// The bottle spins in flight; on Explode it bursts into flickering flames.
constexpr const char* kMolotovController = R"({
  "name": "molotov", "parameters": [{"name": "Explode", "type": "Trigger"}],
  "states": [{"name": "Fly", "clip": "fly"}, {"name": "Burn", "clip": "burn"}],
  "defaultState": "Fly",
  "transitions": [{"from": "Any", "to": "Burn", "when": ["Explode"]}],
  "clips": {
    "fly": {"length": 0.5, "loop": true, "tracks": {"rotation": [[0, 0], [0.5, -360]],
            "sprite": [[0, "powerups/molotov"]]}},
    "burn": {"length": 1.2,
             "tracks": {"rotation": [[0, 0]], "scale": [[0, 0.8], [0.2, 1.6], [1.2, 1.3]],
                        "sprite": [[0, "powerups/fire_1"], [0.15, "powerups/fire_2"],
                                   [0.3, "powerups/fire_1"], [0.45, "powerups/fire_2"],
                                   [0.6, "powerups/fire_1"], [0.75, "powerups/fire_2"],
                                   [0.9, "powerups/fire_1"]],
                        "alpha": [[0.8, 1], [1.2, 0]]},
             "events": [{"time": 1.2, "function": "Hide"}]}}
})";

// The rocket rises off the roof; half-way up it hands over to the bomb.
constexpr const char* kNukeLaunchController = R"({
  "name": "nuke_launch", "states": [{"name": "Launch", "clip": "launch"}],
  "defaultState": "Launch",
  "clips": {"launch": {"length": 1.0,
    "tracks": {"offset": [[0, 0, 0.3], [1.0, 0, 4.5]], "alpha": [[0.7, 1], [1.0, 0]]},
    "events": [{"time": 0.5, "function": "ActivateNuke"}, {"time": 1.0, "function": "Hide"}]}}
})";

// The bomb falls on its reticle, then the blast grows to its 2-unit radius and fades.
constexpr const char* kNukeBombController = R"({
  "name": "nuke_bomb", "states": [{"name": "Drop", "clip": "drop"}], "defaultState": "Drop",
  "clips": {"drop": {"length": 1.8,
    "tracks": {"offset": [[0, 0, 5], [0.9, 0, 0]], "rotation": [[0, 180]],
               "sprite": [[0, "powerups/nuke_bomb"], [0.9, "powerups/nuke_blast"]],
               "scale": [[0, 1], [0.9, 0.3], [1.3, 2.0]], "alpha": [[1.2, 1], [1.8, 0]]},
    "events": [{"time": 0.85, "function": "PlayImpactSound"},
               {"time": 0.9, "function": "Explode"}, {"time": 1.8, "function": "Hide"}]}}
})";

// The fan pops up, hums while it runs, and folds away on Close (then Hide).
constexpr const char* kFanController = R"({
  "name": "fan", "parameters": [{"name": "Close", "type": "Bool"}],
  "states": [{"name": "Open", "clip": "open"}, {"name": "Run", "clip": "run"},
             {"name": "Closing", "clip": "close"}],
  "defaultState": "Open",
  "transitions": [{"from": "Open", "to": "Run", "exitTime": 1.0},
                  {"from": "Any", "to": "Closing", "when": ["Close"]}],
  "clips": {
    "open": {"length": 0.25, "tracks": {"scale": [[0, 0.2], [0.2, 1.1], [0.25, 1]]}},
    "run": {"length": 0.2, "loop": true, "tracks": {"offset": [[0, 0, 0], [0.1, 0.01, 0], [0.2, 0, 0]]}},
    "close": {"length": 0.4, "tracks": {"scale": [[0, 1], [0.4, 0.1]], "alpha": [[0, 1], [0.4, 0]]},
              "events": [{"time": 0.4, "function": "Hide"}]}}
})";

// Shared by the fan's blades and the turbine's rotor. One full turn takes 0.3 seconds, and -360
// degrees looks the same as 0, so the loop shows no jump.
constexpr const char* kSpinController = R"({
  "name": "spin", "states": [{"name": "Spin", "clip": "spin"}], "defaultState": "Spin",
  "clips": {"spin": {"length": 0.3, "loop": true, "tracks": {"rotation": [[0, 0], [0.3, -360]]}}}
})";

// Gusts drift away from the fan and fade, again and again.
constexpr const char* kWindController = R"({
  "name": "wind", "states": [{"name": "Blow", "clip": "blow"}], "defaultState": "Blow",
  "clips": {"blow": {"length": 0.6, "loop": true,
    "tracks": {"offset": [[0, 0, 0], [0.6, 0.5, 0]], "alpha": [[0, 0], [0.15, 0.9], [0.6, 0]]}}}
})";

// The launcher rises out of the roof (StartShooting holds it there) and sinks back.
constexpr const char* kLauncherController = R"({
  "name": "nuke_launcher", "parameters": [{"name": "Open", "type": "Bool"}],
  "states": [{"name": "Idle"}, {"name": "Open", "clip": "open"},
             {"name": "Closing", "clip": "close"}],
  "defaultState": "Idle",
  "transitions": [{"from": "Open", "to": "Closing", "when": ["!Open"]}],
  "clips": {
    "open": {"length": 0.6, "tracks": {"scale": [[0, 1, 0.1], [0.4, 1, 1]]},
             "events": [{"time": 0.45, "function": "StartShooting"}]},
    "close": {"length": 0.4, "tracks": {"scale": [[0, 1, 1], [0.4, 1, 0.1]]},
              "events": [{"time": 0.4, "function": "Hide"}]}}
})";

// Each strike thrusts the spikes up (DamageEnemies) and pulls them back.
constexpr const char* kSpikesController = R"({
  "name": "spikes", "states": [{"name": "Strike", "clip": "strike"}], "defaultState": "Strike",
  "clips": {"strike": {"length": 0.6, "loop": true,
    "tracks": {"scale": [[0, 1, 0.2], [0.1, 1, 1.1], [0.15, 1, 1], [0.45, 1, 1], [0.6, 1, 0.2]]},
    "events": [{"time": 0.1, "function": "DamageEnemies"}]}}
})";

constexpr const char* kTurbineController = R"({
  "name": "wind_turbine", "parameters": [{"name": "Close", "type": "Trigger"}],
  "states": [{"name": "Run", "clip": "run"}, {"name": "Closing", "clip": "close"}],
  "defaultState": "Run",
  "transitions": [{"from": "Run", "to": "Closing", "when": ["Close"]}],
  "clips": {"run": {"length": 1.0, "loop": true, "tracks": {"scale": [[0, 1]]}},
            "close": {"length": 0.4, "tracks": {"alpha": [[0, 1], [0.4, 0]]},
                      "events": [{"time": 0.4, "function": "Hide"}]}}
})";

// One parse per controller for the whole program.
std::shared_ptr<const AnimatorController> Controller(const char* text, const char* name) {
    return AnimatorController::Parse(text, name);
}

// Each use defines a function with its own static controller, parsed on the first call and kept
// for the rest of the program. Every object built afterwards shares that one const controller, so
// building more of them costs no further parsing.
#define DUSK_CONTROLLER(fn, text, name)                        \
    std::shared_ptr<const AnimatorController> fn() {           \
        static const auto controller = Controller(text, name); \
        return controller;                                     \
    }
// The last argument repeats the "name" written in the JSON text; keep the two alike when adding or
// renaming a controller.
DUSK_CONTROLLER(IceCubeController, kIceCubeController, "ice_cube")
DUSK_CONTROLLER(MolotovController, kMolotovController, "molotov")
DUSK_CONTROLLER(NukeLaunchController, kNukeLaunchController, "nuke_launch")
DUSK_CONTROLLER(NukeBombController, kNukeBombController, "nuke_bomb")
DUSK_CONTROLLER(FanController, kFanController, "fan")
DUSK_CONTROLLER(SpinController, kSpinController, "spin")
DUSK_CONTROLLER(WindController, kWindController, "wind")
DUSK_CONTROLLER(LauncherController, kLauncherController, "nuke_launcher")
DUSK_CONTROLLER(SpikesController, kSpikesController, "spikes")
DUSK_CONTROLLER(TurbineController, kTurbineController, "wind_turbine")
#undef DUSK_CONTROLLER

/// A trigger on the layer queries leave out, so taps still find what is under it.
void Trigger(GameObject& object) {
    // Sets the layer and nothing else: the caller still has to add a collider whose definition has
    // isTrigger set.
    object.layer = PhysicsWorld::kIgnoreQueriesLayer;
}

void BuildIceCube(GameObject& root) {
    auto& cube = root.AddComponent<IceCube>();
    GameObject& body = Child(root, "Body");
    PictureOn(body, "powerups/ice_cube", {0.5f, 0.094f}, kEffectOrder);
    cube.animator = &body.AddComponent<Animator>(IceCubeController());
}

// One Body serves both states: the clips swap its sprite from bottle to flames. The Burn clip sets
// rotation back to 0, because the bottle may be at any angle of its spin when Explode is triggered
// and the flames must stand upright.
void BuildMolotov(GameObject& root) {
    auto& molotov = root.AddComponent<Molotov>();
    GameObject& body = Child(root, "Body");
    PictureOn(body, "powerups/molotov", {0.5f, 0.4f}, kEffectOrder);
    molotov.animator = &body.AddComponent<Animator>(MolotovController());
    // The helper sits on the animated object and the Molotov script on the root, so it needs this
    // pointer to reach it.
    body.AddComponent<MolotovHelper>().molotov = &molotov;
    molotov.rotateObj = &body;
}

// The Launch clip lifts only the Rocket child, from 0.3 to 4.5 units above the root. ActivateNuke
// is raised at 0.5 of its 1.0 seconds, about 2.4 units up, while the rocket is still opaque; the
// fade starts at 0.7 and is complete when Hide is raised.
void BuildNukeActivate(GameObject& root) {
    auto& launch = root.AddComponent<NukeActivate>();
    GameObject& rocket = Child(root, "Rocket");
    PictureOn(rocket, "powerups/nuke_bomb", {0.389f, 0.5f}, kEffectOrder);
    launch.animator = &rocket.AddComponent<Animator>(NukeLaunchController());
}

// The reticle and the bomb are siblings: the clip drops Body from five units up, and the reticle,
// having no animator, stays on the target. Explode at 0.9 seconds coincides with the offset
// reaching 0 and the sprite changing to the blast, so these three times must move together.
void BuildNukeBomb(GameObject& root) {
    auto& bomb = root.AddComponent<NukeBomb>();
    GameObject& reticle = Child(root, "Reticle");
    // One below and the bomb one above the common effect order, 45 and 47, so the falling bomb and
    // its blast cover the marker.
    PictureOn(reticle, "fx/target_marker", {0.5f, 0.5f}, kEffectOrder - 1);
    // The same factor as the blast's final scale in the Drop clip.
    reticle.transform.SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject& body = Child(root, "Body");
    PictureOn(body, "powerups/nuke_bomb", {0.5f, 0.5f}, kEffectOrder + 1);
    bomb.animator = &body.AddComponent<Animator>(NukeBombController());
}

// The root has its own animator for running and closing, while the rotor child has a second one
// that spins it, so neither clip overwrites the other's tracks.
void BuildWindTurbine(GameObject& root) {
    auto& turbine = root.AddComponent<WindTurbine>();
    Trigger(root);
    root.AddComponent<CircleCollider2D>(1.0f, Collider2D::Definition{.isTrigger = true});
    PictureOn(root, "powerups/turbine_mast", {0.5f, 0.046f}, kTownEffectOrder);
    GameObject& rotor = Child(root, "Rotor", {0.0f, 0.86f, 0.0f});
    PictureOn(rotor, "powerups/turbine_rotor", {0.5f, 0.5f}, kTownEffectOrder + 1);
    rotor.AddComponent<Animator>(SpinController());
    turbine.animator = &root.AddComponent<Animator>(TurbineController());
    // The handler holds a plain reference to the script, which is on the same object as the
    // animator. Keep them together, or the reference could outlive the turbine.
    turbine.animator->SetEventHandler("Hide", [&turbine] { turbine.Hide(); });
}

}  // namespace

// These names are the keys AddPowerUps uses to fill the pool, so a renamed template must be
// renamed there too. It looks up the ice cube by the literal "IceCube", which the constant has to
// match.
void RegisterPowerupTemplates(TemplateRegistry& templates) {
    templates.Register(PowerUpManager::kIceCube, BuildIceCube);
    templates.Register("Molotov", BuildMolotov);
    templates.Register("NukeActivate", BuildNukeActivate);
    templates.Register("NukeBomb", BuildNukeBomb);
    templates.Register("WindTurbine", BuildWindTurbine);
}

// Adds the fan and the nuke launcher to a hut that is being built and stores pointers to them in
// it. Both are assembled completely and then switched off, so using one later takes activation and
// no building.
void BuildHutPowerups(GameObject& root, Hut& hut) {
    GameObject& fanObject = Child(root, "Fan", {0.34f, -0.3f, 0.0f});
    auto& fan = fanObject.AddComponent<Ventilator>();
    fan.hut = &hut;
    GameObject& body = Child(fanObject, "Body");
    PictureOn(body, "powerups/fan_housing", {0.5f, 0.1f}, kTownEffectOrder);
    fan.animator = &body.AddComponent<Animator>(FanController());
    // The blades and gusts are children of Body, so they grow and shrink with the housing when it
    // opens and closes, while their own animators keep them moving.
    GameObject& blades = Child(body, "Blades", {0.0f, 0.203f, 0.0f});
    PictureOn(blades, "powerups/fan_blades", {0.5f, 0.5f}, kTownEffectOrder + 1);
    blades.AddComponent<Animator>(SpinController());
    for (int i = 0; i < 2; ++i) {
        // The two gusts lie one above the other: i = 0 gives a height of 0.12 and i = 1 gives
        // 0.28.
        GameObject& gust = Child(body, i == 0 ? "Wind1" : "Wind2",
                                 {0.3f, 0.12f + 0.16f * static_cast<float>(i), 0.0f});
        PictureOn(gust, "powerups/wind", {0.0f, 0.5f}, kTownEffectOrder + 2);
        gust.AddComponent<Animator>(WindController());
    }
    // A child of the fan and not of Body: under Body the opening clip's scale, from 0.2 to 1.1,
    // would shrink and swell the push circle as well.
    GameObject& area = Child(fanObject, "PushArea");
    Trigger(area);
    area.AddComponent<CircleCollider2D>(
        kPushAreaRadius, Collider2D::Definition{.isTrigger = true, .isStatic = true});
    // The collider is on this child but the Ventilator is on its parent, hence the component that
    // takes the fan as its target.
    area.AddComponent<TriggerForward>().target = &fan;
    fan.pushArea = &area;
    fanObject.SetActive(false);
    hut.ventilator = &fan;

    // The hatch hangs from the launcher, so it is squashed with it when the opening clip starts at
    // a tenth of the height. Draw orders 9 and 10 put both above the fan's parts, which use 6 to
    // 8.
    GameObject& launcher = Child(root, "NukeLauncher", {0.0f, 0.42f, 0.0f});
    PictureOn(launcher, "powerups/nuke_launcher", {0.5f, 0.042f}, kTownEffectOrder + 3);
    GameObject& hatch = Child(launcher, "Hatch", {-0.2f, 0.2f, 0.0f});
    PictureOn(hatch, "powerups/nuke_hatch", {0.038f, 0.5f}, kTownEffectOrder + 4);
    // This controller starts in Idle, and its one transition leads from Open to Closing. Setting
    // the Open parameter therefore does not leave Idle: the Open state has to be played directly,
    // with the parameter already true, since a false value sends it on to Closing.
    hut.nukeAnimator = &launcher.AddComponent<Animator>(LauncherController());
    launcher.AddComponent<HutNukeHelper>().hut = &hut;
    hut.nukeLauncher = &launcher;
    launcher.SetActive(false);
}

// Adds the molotov range and the spikes to a wall. The wall gets a pointer to the range only; the
// spikes are reached through their own component on the Spikes child.
void BuildWallPowerups(GameObject& root, Wall& wall) {
    GameObject& rangeObject = Child(root, "MolotovRange");
    Trigger(rangeObject);
    auto& range = rangeObject.AddComponent<MolotovkaRange>();
    range.circleCollider = &rangeObject.AddComponent<CircleCollider2D>(
        1.0f, Collider2D::Definition{.isTrigger = true, .isStatic = true});
    wall.molotovkaRange = &range;
    // The whole range object is switched off, its collider included, until something activates it.
    rangeObject.SetActive(false);

    GameObject& spikesArea = Child(root, "Spikes");
    Trigger(spikesArea);
    auto& spikes = spikesArea.AddComponent<Spikes>();
    spikesArea.AddComponent<BoxCollider2D>(
        Vector2{1.1f, 1.1f}, Collider2D::Definition{.isTrigger = true, .isStatic = true});
    // The picture is a child of its own so that it can be hidden, and scaled by the Strike clip,
    // without touching the trigger box on its parent.
    GameObject& shown = Child(spikesArea, "SpikesObject", {0.0f, -0.32f, 0.0f});
    PictureOn(shown, "powerups/spikes", {0.5f, 0.15f}, kTownEffectOrder);
    auto& animator = shown.AddComponent<Animator>(SpikesController());
    shown.AddComponent<SpikesHelper>().spikes = &spikes;
    // Bound now, while the town is built: the spikes showing in battle allocate nothing.
    animator.Rebind();
    spikes.spikesObject = &shown;
    // Only the picture is hidden. The area, its trigger box and the Spikes script stay active,
    // unlike the molotov range above.
    shown.SetActive(false);
}

PowerUpManager& AddPowerUps(World& world, ObjectPoolManager& pool) {
    TemplateRegistry& templates = world.Templates();
    // The ice cube stands for the whole set: if it is found, all five templates are taken as
    // registered. This must come before the pool entries, which look the templates up.
    if (!templates.Find(PowerUpManager::kIceCube)) RegisterPowerupTemplates(templates);
    GameObject& effects = world.CreateObject("PowerUpEffects");
    // How many of each the pool is asked for, 52 in all. The wind turbine is registered as a
    // template but has no entry here.
    const std::pair<const char*, int> counts[] = {
        {"IceCube", 8}, {"Molotov", 32}, {"NukeActivate", 4}, {"NukeBomb", 8}};
    // The pool component already exists when these entries are appended, so they count only if it
    // reads its list after this call. PowerUpEffects is passed with each entry.
    for (auto [name, count] : counts)
        pool.itemsToPool.push_back({templates.Find(name), &effects, count});
    auto& manager = world.CreateObject("PowerUpManager").AddComponent<PowerUpManager>();
    AddPowerUpBar(world, manager);
    return manager;
}

void AddPowerUpBar(World& world, PowerUpManager& manager) {
    GameObject* bar = world.Instantiate(UIPowerUpBar::kTemplateName);
    GameObject* intro = world.Instantiate(UIPopupPowerupIndicator::kTemplateName);
    // Both are needed: with either one missing, the manager gets neither the bar nor the two intro
    // hooks.
    if (!bar || !intro) {
        Log::Warning("PowerUp", "the power-up bar's templates are not registered; no bar");
        return;
    }
    // Found by name, as the popups are.
    bar->SetName(UIPowerUpBar::kTemplateName);
    intro->SetName(UIPopupPowerupIndicator::kTemplateName);
    manager.uiPowerUpBar = bar;
    // The hooks outlive this function, so they copy a Ref and test it on each call; an empty one
    // makes them do nothing.
    const Ref<UIPopupPowerupIndicator> popup(intro->GetComponent<UIPopupPowerupIndicator>());
    // Hides the intro only while it is open, so the manager may call this without knowing whether
    // one is showing.
    manager.hooks.hideIntro = [popup] {
        if (popup && popup->IsOpen()) popup->Hide();
    };
    manager.hooks.showIntro = [popup](const PowerUp& powerUp) {
        if (popup) popup->Setup(powerUp);
    };
}

}  // namespace dusk::game
