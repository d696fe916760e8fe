#pragma once
// Turns experience (damage dealt to zombies) into badges: each time the
// experience reaches the current goal the player gains one badge, the excess
// carries over and the next goal is read from the document's badgesGoal. The
// goal is re-read on every "Data.Loaded" while the manager is enabled. Raises
// "Exp.Update" after every change.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class ExperienceManager : public Component {
public:
    static inline Ref<ExperienceManager> Instance;

    /// Experience needed for the next badge (0 until the first "Data.Loaded").
    float NextGoal() const { return _nextGoal; }
    /// Experience collected towards the next badge (the save record's exp).
    float ExpCurrent() const;
    /// badgesGoal[min(expLevel, count − 1)]; 0 for an empty list (a broken document: the
    /// first experience added then logs it once).
    float GetBadgesGoal() const;
    /// Takes the goal of the current badge level; raises "Exp.Update".
    void GetNextGoal();
    /// Adds experience; reaching the goal pays one badge (at most one per call) and
    /// carries the excess into the next level. Raises "Exp.Update".
    void AddExperience(float amount);
    /// exp / goal: 0 to 1 while below the goal; 0 while there is no goal.
    float GetGoalPercent() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    float _nextGoal = 0.0f;
    bool _reportedNoGoal = false;
};

}  // namespace dusk::game
