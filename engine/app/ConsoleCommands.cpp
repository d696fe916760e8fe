/*
 * Registers the engine's console commands as lambdas that check their arguments, act on the
 * application and fill in the answer. Commands that feed the pointer then run frames, so the game
 * has processed the input by the time the answer is returned. The lambdas hold the Application by
 * reference, so it must outlive their use. Names are looked up among inactive objects too, which
 * lets a command tell an inactive object from a missing one.
 */
#include "engine/app/ConsoleCommands.h"

#include <fmt/format.h>
#include <cmath>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/ApplicationEvents.h"
#include "engine/app/ConsoleArgs.h"
#include "engine/app/WindowedLoop.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/Window.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiRaycaster.h"

namespace dusk {
namespace {

using Args = Console::Args;
using nlohmann::json;

// Bounds both `frames` and `step`. It fits an int, which the cast before StepFrames relies on.
constexpr long long kMaximumFrames = 10'000'000;

// Puts each parent's name in front while walking up, so an object C under B under A becomes
// "A/B/C".
std::string Path(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Lets a name with blanks be typed without quotes: the words Play and Button become "Play Button".
// Several blanks in a row survive only inside quotes, because Split has already dropped the
// others.
std::string JoinName(const Args& args) {
    std::string name;
    for (const std::string& a : args) name += (name.empty() ? "" : " ") + a;
    return name;
}

/// Reads two numbers X Y; false (and `error`) otherwise.
bool Point(const Args& args, Vector2& out, CommandResult& error) {
    double x = 0, y = 0;
    // The count is checked before args[0] and args[1] are read.
    if (args.size() != 2) {
        error = CommandResult::Fail("expected two numbers X Y");
        return false;
    }
    if (!ConsoleArgs::ReadNumber(args[0], x, error) || !ConsoleArgs::ReadNumber(args[1], y, error))
        return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

/// A world point in screen pixels (bottom-left origin), through the main camera.
bool WorldToScreen(Vector2 world, Vector2& screen, CommandResult& error) {
    Camera* camera = Camera::Main();
    if (!camera) {
        error = CommandResult::Fail("no main camera to place a world point");
        return false;
    }
    // The point is taken on the plane z = 0, and the depth of the result is dropped.
    Vector3 s = camera->WorldToScreenPoint(Vector3{world.x, world.y, 0.0f});
    screen = {s.x, s.y};
    return true;
}

json Pair(Vector2 v) {
    return json::array({v.x, v.y});
}

// Fills a flat list with each parent ahead of its children; the nesting can be read from the
// "path" fields.
void DumpTree(const GameObject& object, json& out) {
    out.push_back(DescribeObject(object));
    for (const GameObject* child : object.Children()) DumpTree(*child, out);
}

/// Whether a press on `object` would reach a handler (and why not).
bool IsClickable(GameObject& object, std::string& why) {
    // A button that is not interactable is refused first, because its pointer handler would
    // otherwise make it look clickable.
    if (auto* button = object.GetComponent<Button>(); button && !button->interactable) {
        why = "not interactable";
        return false;
    }
    // One active and enabled handler on the object itself is enough; parents and children are not
    // searched.
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<UiPointerHandler*>(c.get())) return true;
    why = "not clickable (no pointer handler)";
    return false;
}

}  // namespace

json DescribeObject(const GameObject& object) {
    json o;
    o["name"] = object.Name();
    o["path"] = Path(object);
    // An object without a scene gets an empty name, so the key is present either way.
    o["scene"] = object.GetScene() ? object.GetScene()->Name() : "";
    o["active"] = object.ActiveSelf();
    o["activeInHierarchy"] = object.ActiveInHierarchy();
    Vector3 p = object.transform.Position();
    o["position"] = json::array({p.x, p.y, p.z});
    json components = json::object();
    for (const auto& c : object.Components()) {
        std::string key = c->TypeName();
        // Keys must be unique or a second component of the same type would overwrite the first:
        // two of type Button become "Button" and "Button#2", and a third "Button#3".
        for (int n = 2; components.contains(key); ++n)
            key = c->TypeName() + "#" + std::to_string(n);
        json state = json::object();
        // The component adds its own fields; the state is an empty object until then.
        c->Describe(state);
        components[key] = std::move(state);
    }
    o["components"] = std::move(components);
    return o;
}

void RegisterConsoleCommands(Console& console, Application& app) {
    // Shared by the commands that advance the game. StepFrames stops early when the app quits, so
    // "frames" is the number run, which may be below the number asked for. Callers keep `count`
    // within kMaximumFrames.
    auto frames = [&app](long long count, json& answer) {
        answer["frames"] = app.StepFrames(static_cast<int>(count));
        answer["frameCount"] = app.GetWorld().GetTime().frameCount;
    };

    console.Register("step", "step SECONDS", [&app, frames](const Args& args, json& answer) {
        double seconds = 0;
        CommandResult error = CommandResult::Ok();
        if (args.size() != 1) return CommandResult::Fail("expected SECONDS");
        // The longest step depends on the frame time: at 1/30 second, ten million frames are about
        // 333333.33 seconds.
        const double most = kMaximumFrames * app.Options().frameTime;
        // The reader's own error is replaced by one message that also states the range, whichever
        // test failed.
        if (!ConsoleArgs::ReadNumber(args[0], seconds, error) || seconds <= 0 || seconds > most)
            return CommandResult::Fail(fmt::format(
                "\"{}\" is not a number of seconds above 0 and at most {:.10g} ({} frames)",
                args[0], most, kMaximumFrames));
        // Rounds up to whole frames: at 1/30 second, 0.05 seconds is 1.5 frames and runs 2. The
        // small subtraction keeps a rounding error just above a whole number from adding a frame.
        // For a tiny positive time it can bring the result down to zero, which the minimum of 1
        // corrects.
        double count = std::max(1.0, std::ceil(seconds / app.Options().frameTime - 1e-9));
        // Holds the cap if the division rounds upwards at the top of the range.
        if (count > kMaximumFrames) count = kMaximumFrames;
        frames(static_cast<long long>(count), answer);
        answer["time"] = app.GetWorld().GetTime().time;
        return CommandResult::Ok();
    });
    console.Register("frames", "frames N", [frames](const Args& args, json& answer) {
        long long n = 0;
        CommandResult error = CommandResult::Ok();
        if (args.size() != 1) return CommandResult::Fail("expected N, the number of frames");
        if (!ConsoleArgs::ReadWholeNumber(args[0], 1, kMaximumFrames, n, error)) return error;
        frames(n, answer);
        return CommandResult::Ok();
    });

    // tap, press and move share the reading of a world point; each then acts on the
    // pointer at its screen position over its own number of frames.
    auto pointAt = [&console, &app, frames](const char* name, const char* usage,
                                            std::function<void(Vector2, json&)> act) {
        // `act` is copied into the handler because pointAt and its arguments are gone once
        // registration returns.
        console.Register(name, usage, [act](const Args& args, json& answer) {
            Vector2 world, screen;
            CommandResult error = CommandResult::Ok();
            // Both conversions come before `act`, so a bad point or a missing camera leaves the
            // pointer untouched and runs no frame.
            if (!Point(args, world, error) || !WorldToScreen(world, screen, error)) return error;
            act(screen, answer);
            answer["screen"] = Pair(screen);
            return CommandResult::Ok();
        });
    };
    pointAt("tap", "tap X Y", [&app, frames](Vector2 screen, json& answer) {
        // A frame runs between press and release so that the game gets to see the pointer held
        // down; the second frame lets it process the release.
        app.Pointer().Press(screen);
        frames(1, answer);
        app.Pointer().Release();
        frames(1, answer);
        // Each call of `frames` wrote its own count, so the total for the tap replaces it.
        answer["frames"] = 2;
    });
    pointAt("press", "press X Y", [&app, frames](Vector2 screen, json& answer) {
        // The pointer stays down after the answer. A drag is therefore a press, some moves and a
        // release, each a command of its own with one frame.
        app.Pointer().Press(screen);
        frames(1, answer);
    });
    pointAt("move", "move X Y", [&app, frames](Vector2 screen, json& answer) {
        app.Pointer().Move(screen);
        frames(1, answer);
    });
    console.Register("release", "release", [&app, frames](const Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("release takes no arguments");
        app.Pointer().Release();
        frames(1, answer);
        return CommandResult::Ok();
    });
    console.Register(
        "tap-screen", "tap-screen PX PY", [&app, frames](const Args& args, json& answer) {
            Vector2 pixel;
            CommandResult error = CommandResult::Ok();
            if (!Point(args, pixel, error)) return error;
            SizeI size = app.GetWorld().GetService<RenderService>()->ScreenSize();
            // The upper bounds are exclusive: in a window 540 wide, 539 is accepted and 540 is
            // refused.
            if (pixel.x < 0 || pixel.y < 0 || pixel.x >= size.width || pixel.y >= size.height)
                return CommandResult::Fail("outside the window");
            // Window pixels count from the top; the pointer's from the bottom.
            Vector2 screen{pixel.x, static_cast<float>(size.height) - pixel.y};
            // In a window 960 high, the pixel y of 100 has become a pointer y of 860.
            app.Pointer().Press(screen);
            frames(1, answer);
            app.Pointer().Release();
            frames(1, answer);
            answer["frames"] = 2;
            answer["screen"] = Pair(screen);
            return CommandResult::Ok();
        });
    console.Register("click", "click NAME", [&app, frames](const Args& args, json& answer) {
        std::string name = JoinName(args);
        if (name.empty()) return CommandResult::Fail("expected the object's name");
        World& world = app.GetWorld();
        // Everything that can refuse the click is tested from here on, before the pointer is
        // touched, so a failed click runs no frame and the answer gives the first reason found.
        GameObject* object = world.FindIncludingInactive(name);
        if (!object) return CommandResult::Fail("no object \"" + name + "\"");
        if (!object->ActiveInHierarchy())
            return CommandResult::Fail("\"" + name + "\" is not active");
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect) return CommandResult::Fail("\"" + name + "\" is not a UI element");
        std::string why;
        if (!IsClickable(*object, why)) return CommandResult::Fail("\"" + name + "\" is " + why);
        Vector2 centre = rect->ScreenRect().Center();
        SizeI screen = world.GetService<RenderService>()->ScreenSize();
        // Asks what a pointer at the centre would really meet. A hit inside the object's own
        // subtree, such as a label on a button, is accepted; anything else is reported as the
        // cover, by its path. With no hit at all the message says "nothing".
        Graphic* hit = UiRaycaster::Raycast(world, centre, screen);
        if (!hit || !hit->GetGameObject().IsChildOf(*object))
            return CommandResult::Fail("\"" + name + "\" is covered by \"" +
                                       (hit ? Path(hit->GetGameObject()) : "nothing") + "\"");
        // The rectangle's centre is already in the pointer's coordinates, so it needs no flip as
        // in tap-screen.
        app.Pointer().Press(centre);
        frames(1, answer);
        app.Pointer().Release();
        frames(1, answer);
        answer["frames"] = 2;
        answer["object"] = Path(*object);
        answer["screen"] = Pair(centre);
        return CommandResult::Ok();
    });
    console.Register("wheel", "wheel DY", [&app, frames](const Args& args, json& answer) {
        double dy = 0;
        CommandResult error = CommandResult::Ok();
        if (args.size() != 1) return CommandResult::Fail("expected DY");
        if (!ConsoleArgs::ReadNumber(args[0], dy, error)) return error;
        // The amount is handed over before the frame that is to process it.
        app.Pointer().Wheel(static_cast<float>(dy));
        frames(1, answer);
        return CommandResult::Ok();
    });

    console.Register("focus", "focus on|off", [&app](const Args& args, json& answer) {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
            return CommandResult::Fail("expected on or off");
        // "changed" is false when the focus was already in that state or the app is quitting;
        // "focus" is read back and so shows the state that holds afterwards.
        answer["changed"] = app.Events().SetFocus(args[0] == "on");
        answer["focus"] = app.Events().HasFocus();
        return CommandResult::Ok();
    });
    // Registers two commands from one body. `pause` is captured by value because the loop variable
    // ends with each pass.
    for (bool pause : {true, false}) {
        console.Register(pause ? "pause" : "resume", pause ? "pause" : "resume",
                         [&app, pause](const Args& args, json& answer) {
                             if (!args.empty()) return CommandResult::Fail("takes no arguments");
                             answer["changed"] = app.Events().SetPaused(pause);
                             answer["paused"] = app.Events().IsPaused();
                             return CommandResult::Ok();
                         });
    }
    console.Register("quit", "quit", [&app](const Args&, json& answer) {
        // The call returns here, so the command that quits still gets its answer.
        app.Quit();
        answer["quitting"] = true;
        return CommandResult::Ok();
    });

    console.Register("dump", "dump [NAME]", [&app](const Args& args, json& answer) {
        World& world = app.GetWorld();
        json objects = json::array();
        // Without a name the trees of all loaded scenes are listed; with one, just that object and
        // what lies below it.
        if (args.empty()) {
            for (Scene* scene : world.Scenes().LoadedScenes())
                for (GameObject* root : scene->Roots()) DumpTree(*root, objects);
        } else {
            std::string name = JoinName(args);
            GameObject* object = world.FindIncludingInactive(name);
            if (!object) return CommandResult::Fail("no object \"" + name + "\"");
            DumpTree(*object, objects);
        }
        answer["objects"] = std::move(objects);
        return CommandResult::Ok();
    });
    console.Register("time", "time", [&app](const Args&, json& answer) {
        // Reads the clock without running a frame, so repeated calls leave the game where it is.
        const TimeState& t = app.GetWorld().GetTime();
        answer["frameCount"] = t.frameCount;
        answer["time"] = t.time;
        answer["realtime"] = t.unscaledTime;
        answer["timeScale"] = t.timeScale;
        answer["deltaTime"] = t.deltaTime;
        return CommandResult::Ok();
    });
    console.Register(
        "fullscreen", "fullscreen [on|off]", [&app, frames](const Args& args, json& answer) {
            WindowedLoop* loop = app.Windowed();
            if (!loop)
                return CommandResult::Fail("fullscreen needs a window (this run is headless)");
            Window& window = loop->GetWindow();
            // Starts from the opposite of the current state, which is the toggle; an explicit word
            // replaces it once the arguments have been checked.
            bool on = !window.IsFullscreen();
            if (args.size() > 1 || (args.size() == 1 && args[0] != "on" && args[0] != "off"))
                return CommandResult::Fail("expected on, off or nothing (to toggle)");
            if (args.size() == 1) on = args[0] == "on";
            if (!loop->SetFullscreen(on)) return CommandResult::Fail("the platform refused");
            frames(1, answer);  // the size change arrives as window events
            // Sizes and state are read after the frame, so the answer shows what the window
            // reports and not merely what was requested.
            SizeI size = window.Size(), drawable = window.DrawableSize();
            answer["fullscreen"] = window.IsFullscreen();
            answer["window"] = json::array({size.width, size.height});
            answer["drawable"] = json::array({drawable.width, drawable.height});
            return CommandResult::Ok();
        });
    console.Register("screenshot", "screenshot FILE", [&app](const Args& args, json& answer) {
        if (args.size() != 1) return CommandResult::Fail("expected a file name");
        std::string error;
        // The reason comes from Screenshot unchanged, for instance in a headless run. On success
        // the answer repeats the file name as it was given.
        if (!app.Screenshot(args[0], error)) return CommandResult::Fail(error);
        answer["file"] = args[0];
        return CommandResult::Ok();
    });
}

}  // namespace dusk
