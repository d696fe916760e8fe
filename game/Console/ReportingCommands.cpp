/*
 * Runs three console commands that go through the game's own reporting objects and put the outcome
 * in the JSON answer. `feedback` and `stats` have a popup or the analytics manager start an HTTP
 * request, then block the calling thread in a shared polling wait until the request is done or the
 * time limit passes. The log command only reads the analytics manager's list. A missing backend
 * URL gives an Ok result with "sent" false and a reason, while an answer that does not come in
 * time is a failure.
 */
#include "game/Console/ReportingCommands.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/Console.h"
#include "engine/app/ConsoleArgs.h"
#include "engine/core/World.h"
#include "engine/platform/HttpRequest.h"
#include "engine/ui/Button.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/Config.h"
#include "game/Data/DataManager.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/UI/UIPopupFeedback.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

// Waits on the wall clock, not in frames: the console runs no frame of its own
// while the network answers, so the frames a `feedback` runs do not depend on it.
bool WaitForAnswer(const HttpRequest& request, double seconds) {
    using Clock = std::chrono::steady_clock;
    // The cast is needed because a duration in double seconds does not convert implicitly to the
    // clock's whole ticks. The steady clock keeps the limit right when the system time is changed
    // during the wait.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    while (!request.IsDone() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asks once more instead of returning false at the deadline, so an answer that came during the
    // last sleep still counts.
    return request.IsDone();
}

// Drives a fresh popup through show, text, press and answer. Once the popup object exists, each
// way out of this function destroys it, and a new early return has to do the same.
CommandResult Feedback(Application& app, const Args& args, json& answer) {
    if (args.empty()) return CommandResult::Fail("expected the message text");
    if (Config::backend_url.empty()) {  // as `stats` answers: nothing to send it to
        answer["sent"] = false;
        answer["reason"] = "no backend URL";
        return CommandResult::Ok();
    }
    std::string text = args[0];
    // Puts single spaces between the words: the arguments "too" and "hard" are sent as "too hard".
    for (size_t i = 1; i < args.size(); ++i) text += " " + args[i];

    World& world = app.GetWorld();
    GameObject* made = world.Instantiate(UIPopupFeedback::kTemplateName);
    // Null here means either that the template gave no object or that the object lacks the
    // component; in the second case the object still has to be destroyed.
    UIPopupFeedback* found = made ? made->GetComponent<UIPopupFeedback>() : nullptr;
    if (!found) {
        if (made) world.Destroy(made);
        return CommandResult::Fail("no feedback popup template");
    }
    GameObject& object = *made;
    object.SetName(UIPopupFeedback::kTemplateName);
    UIPopupFeedback& popup = *found;
    popup.Show();
    // The text has to be in place before the press below, because the press is what sends it.
    popup.text = text;
    if (!popup.SendButton() || !popup.SendButton()->Click()) {
        world.Destroy(&object);
        return CommandResult::Fail("the send button did not take the press");
    }
    // Holding a shared pointer of its own keeps the request alive for the status reads below,
    // whatever the popup does with its pointer while the frames run.
    std::shared_ptr<HttpRequest> request = popup.Request();
    if (!request) {
        world.Destroy(&object);
        return CommandResult::Fail("nothing was sent (no platform)");
    }
    if (!WaitForAnswer(*request, ReportingCommands::kAnswerWaitSeconds)) {
        world.Destroy(&object);
        return CommandResult::Fail("no answer from the backend in time");
    }
    // The popup hears the answer in the next frame and hides itself.
    int frames = 0;
    while (popup.IsOpen() && frames < 3) frames += app.StepFrames(1);
    answer["frames"] = frames;
    // False means that the popup was still open when the frame budget ran out; the command
    // succeeds all the same.
    answer["hidden"] = !popup.IsOpen();
    answer["status"] = request->Status();
    answer["success"] = request->IsSuccess();
    if (!request->Error().empty()) answer["requestError"] = request->Error();
    world.Destroy(&object);  // one message per popup: the next command makes a new one
    return CommandResult::Ok();
}

CommandResult Stats(const Args& args, json& answer) {
    if (args.size() != 1 || args[0].empty()) return CommandResult::Fail("expected one TYPE");
    AnalyticsManager* analytics = AnalyticsManager::Instance.Get();
    if (!analytics) return CommandResult::Fail("no analytics manager");
    // Escaping keeps TYPE a single query value: a raw "a&b" would end the value at "a" and start
    // another parameter.
    const std::string extra = "&type=" + Config::EscapeQueryValue(args[0]);
    // The counter is compared before and after the call, and a rise is what tells this command
    // that a request went out.
    const int before = analytics->StatsSent();
    analytics->SendStats(extra);
    const bool sent = analytics->StatsSent() > before;
    answer["sent"] = sent;
    answer["extra"] = extra;
    if (!sent) {
        // The reason is worked out from the state after the call. The first missing manager is
        // named, and the backend URL is what remains when both are there.
        answer["reason"] = !DataManager::Instance     ? "no data manager"
                           : !WorkerManager::Instance ? "no worker manager yet (game scene)"
                                                      : "no backend URL";
        return CommandResult::Ok();
    }
    // No frames are stepped here, unlike in `feedback`: the answer shows the request's own status,
    // not the game's reaction to it.
    const std::shared_ptr<HttpRequest>& request = analytics->LastStatsRequest();
    if (!WaitForAnswer(*request, ReportingCommands::kAnswerWaitSeconds))
        return CommandResult::Fail("no answer from the backend in time");
    answer["status"] = request->Status();
    answer["success"] = request->IsSuccess();
    if (!request->Error().empty()) answer["requestError"] = request->Error();
    return CommandResult::Ok();
}

CommandResult AnalyticsLog(const Args& args, json& answer) {
    AnalyticsManager* analytics = AnalyticsManager::Instance.Get();
    if (!analytics) return CommandResult::Fail("no analytics manager");
    size_t count = AnalyticsManager::kRecentEvents;
    if (args.size() > 1) return CommandResult::Fail("expected at most one count");
    if (args.size() == 1) {
        long long n = 0;
        CommandResult error = CommandResult::Ok();
        // Zero and negative counts are refused, but there is no practical upper limit: a count
        // beyond the list's size just shows the whole list.
        if (!ConsoleArgs::ReadWholeNumber(args[0], 1, LLONG_MAX, n, error)) return error;
        count = static_cast<size_t>(n);
    }
    const auto& recent = analytics->RecentEvents();
    json events = json::array();
    // Takes the tail of the list: with 30 events and a count of 10, `first` is 20 and entries 20
    // to 29 are shown. Comparing before subtracting matters, since the unsigned difference would
    // wrap round for a shorter list.
    const size_t first = recent.size() > count ? recent.size() - count : 0;
    for (size_t i = first; i < recent.size(); ++i) events.push_back(recent[i]);
    answer["events"] = std::move(events);
    return CommandResult::Ok();
}

}  // namespace

// The `feedback` handler keeps a reference to `app`, so `app` has to outlive the command's
// registration.
void ReportingCommands::Register(Console& console, Application& app) {
    console.Register("feedback", "feedback TEXT...", [&app](const Args& args, json& answer) {
        return Feedback(app, args, answer);
    });
    console.Register("stats", "stats TYPE", Stats);
    console.Register("analytics-log", "analytics-log [N]", AnalyticsLog);
}

}  // namespace dusk::game
