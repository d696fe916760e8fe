#pragma once
// Console commands of usage reporting (docs/console.md): `feedback TEXT...`
// sends a message through a feedback popup and `stats TYPE` one statistics
// request, each answering once the backend has; `analytics-log [N]` shows the
// last analytics calls.
namespace dusk {
class Application;
class Console;
}  // namespace dusk

namespace dusk::game {

class ReportingCommands {
public:
    /// Real seconds `feedback` and `stats` wait at most for the backend's answer (longer
    /// than the requests' own time-outs, so a time-out is what they report).
    static constexpr double kAnswerWaitSeconds = 12.0;

    /// Adds the commands to `console`; they act on `app`'s World.
    static void Register(Console& console, Application& app);
};

}  // namespace dusk::game
