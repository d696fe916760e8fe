#pragma once
// The engine's console commands (step, frames, tap, press, move, release,
// tap-screen, click, wheel, focus, pause, resume, quit, dump, time, screenshot),
// documented in docs/console.md.
#include <nlohmann/json_fwd.hpp>

namespace dusk {

class Application;
class Console;
class GameObject;

/// Registers the engine's commands on `console`; they act on `app`.
void RegisterConsoleCommands(Console& console, Application& app);

/// One object as `dump` shows it: name, path, scene, active flags, world position,
/// and each component's Describe() under its type name.
nlohmann::json DescribeObject(const GameObject& object);

}  // namespace dusk
