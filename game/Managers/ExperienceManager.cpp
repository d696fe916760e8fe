/*
 * Banks experience in the save record and converts it into badges against a cached goal.
 * AddExperience compares with _nextGoal and not with the goal table, so GetNextGoal has to run
 * whenever the level or the document changes; the load event and the level-up both call it.
 * Experience and level live in the save, while this object keeps just the goal and a flag that
 * limits the missing-goal warning to one.
 */
#include "game/Managers/ExperienceManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

void ExperienceManager::Awake() {
    Listen(*this, Events::DataLoaded, &ExperienceManager::GetNextGoal);
    SetupSingleton(this, Instance, false);
}

float ExperienceManager::ExpCurrent() const {
    const SaveData* save = CurrentData::Save();
    return save ? save->exp : 0.0f;
}

float ExperienceManager::GetBadgesGoal() const {
    const SaveData* save = CurrentData::Save();
    const std::vector<float>* goals = CurrentData::Table(&GameData::badgesGoal);
    if (!save || !goals || goals->empty()) return 0.0f;
    const int last = static_cast<int>(goals->size()) - 1;
    // Levels past the table keep its last goal: with goals 10, 20, 30 and level 5 the index is 2
    // and the goal 30. A negative level takes the first.
    return (*goals)[static_cast<size_t>(std::clamp(save->expLevel, 0, last))];
}

void ExperienceManager::GetNextGoal() {
    _nextGoal = GetBadgesGoal();
    EventBroker::ExecuteEvent(Events::ExpUpdate);
}

void ExperienceManager::AddExperience(float amount) {
    SaveData* save = CurrentData::Save();
    if (!save) return;
    SaveData& data = *save;
    const float total = data.exp + amount;
    data.exp = total;
    // No goal yet (before the first "Data.Loaded") or a broken goal list: experience
    // still counts, but a goal of 0 must not pay a badge for every hit.
    if (!(_nextGoal > 0.0f) && !_reportedNoGoal) {
        Log::Warning("Experience",
                     "no badge goal (badges_goal empty or not read yet): "
                     "experience earns no badges");
        _reportedNoGoal = true;
    }
    // With 90 saved, a goal of 100 and 30 added, the total of 120 pays one badge and leaves 20. An
    // excess that would also cover the following goal stays in exp until the next call.
    if (_nextGoal > 0.0f && total >= _nextGoal) {
        data.expLevel += 1;
        data.exp = total - _nextGoal;
        if (WalletManager* wallet = WalletManager::Instance.Get()) {
            wallet->AddBadges(1.0f);
        } else {
            Log::Warning("Experience", "no wallet: the badge goes straight to the record");
            data.badges += 1.0f;
        }
        // Has to follow the level increment, since the goal is looked up by expLevel. It raises
        // the update event itself, so a level-up raises that event twice.
        GetNextGoal();
    }
    EventBroker::ExecuteEvent(Events::ExpUpdate);
}

float ExperienceManager::GetGoalPercent() const {
    return _nextGoal > 0.0f ? ExpCurrent() / _nextGoal : 0.0f;
}

void ExperienceManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["exp"] = ExpCurrent();
    out["nextGoal"] = _nextGoal;
    if (const SaveData* save = CurrentData::Save()) out["expLevel"] = save->expLevel;
}

}  // namespace dusk::game
