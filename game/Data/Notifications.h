#pragma once
// Local notifications scheduled when the app goes to the background. Titles
// and texts are translation keys; {0} receives the idle income in whole bones.
#include <optional>
#include <string>
#include <vector>

namespace dusk::game {

struct Notifications {
    bool enabled = false;                            ///< schedule notifications at all
    std::optional<std::vector<std::string>> titles;  ///< text keys of the possible titles
    std::optional<std::vector<std::string>> texts;   ///< text keys of the possible bodies
    std::optional<std::vector<float>> triggerTimes;  ///< seconds after leaving, one each

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("enabled", self.enabled);
        visit("titles", self.titles);
        visit("texts", self.texts);
        visit("trigger_times", self.triggerTimes);
    }
};

}  // namespace dusk::game
