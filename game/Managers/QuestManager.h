#pragma once
// Quests (tasks to the player): named progress counters in the save record,
// fed by game events, and a ladder of cumulative goals per quest. Each time a
// counter reaches the next goal of the quest with its id, that step completes
// (one step per check) and becomes claimable. Raises "Quest.Update" when a step
// completes and "Quest.Claimable" (bool) for the task badge; re-checks the
// badge on every "Data.Loaded" while enabled.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Data/QuestCounterSaveData.h"
#include "game/Data/QuestData.h"
#include "game/Data/QuestSaveData.h"

namespace dusk::game {

class QuestManager : public Component {
public:
    static inline Ref<QuestManager> Instance;

    /// gameData.quests; nullptr before a document is in force.
    std::vector<QuestData>* Quests() const;
    /// The first quest with that id, or nullptr.
    QuestData* GetQuest(std::string_view questId) const;
    /// The save record's completed steps; nullptr without a data manager.
    std::vector<QuestSaveData>* questSaveData() const;
    /// The save record's progress counters; nullptr without a data manager.
    std::vector<QuestCounterSaveData>* questCounterSaveData() const;

    /// Adds a positive amount to the counter (made on first use, with or without a
    /// quest); raises "Quest.Claimable" true when that completes a step.
    void IncreaseQuestProgress(std::string_view questId, float amount);
    /// The counter's total, 0 when it does not exist.
    float GetQuestProgress(std::string_view questId) const;
    /// Completes the quest's next step when its counter has reached the goal: appends
    /// the unclaimed entry and raises "Quest.Update". True when a step completed.
    bool CheckQuestDone(std::string_view questId);
    /// Raises "Quest.Claimable" with whether any quest has an unclaimed completed step.
    void CheckQuestsForNotification();
    /// The task screen's claim: the first unclaimed step's bones and bolts into the
    /// wallet, the step claimed, the next step checked, the badge re-checked. Returns the
    /// claimed step, or -1 when the quest has nothing to claim.
    int ClaimQuest(std::string_view questId);

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    /// Room in the save's quest records for the entries still to come, and ids made
    /// ahead for them, so that a kill completing a step allocates nothing in a battle
    /// frame.
    void ReserveRecords();
    /// `id` in a string made ahead when one is left (a new one otherwise).
    std::string TakeId(std::string_view id);

    // A broken ladder of thousands of steps must not make thousands of ids.
    static constexpr size_t kMostSpareIds = 256;
    std::vector<std::string> _spareIds;
};

}  // namespace dusk::game
