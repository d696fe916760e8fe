/*
 * Answers where the player stands on a quest by scanning the save record's questSaveData for
 * entries with this quest's id. Nothing is cached, so answers follow the record as it is now. The
 * number of matching entries serves as the index of the next step, from which goal, reward and
 * completion follow. Claim alone writes, and only the claimed flag.
 */
#include "game/Data/QuestData.h"

#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"

namespace dusk::game {

int QuestData::StepCount() const {
    return steps ? static_cast<int>(steps->size()) : 0;
}

int QuestData::GetCurrentStep() const {
    const SaveData* save = CurrentData::Save();
    if (!save) return 0;
    int completed = 0;
    // Counts entries and ignores their step field: on a three-step ladder two entries give 2, the
    // last step, and three give 3, where GetQuestStep returns nullptr.
    for (const QuestSaveData& e : save->questSaveData) completed += e.id == id ? 1 : 0;
    return completed;
}

const QuestStepData* QuestData::GetQuestStep() const {
    const int current = GetCurrentStep();
    // Also catches an absent ladder, whose StepCount is 0, before steps is dereferenced.
    if (current >= StepCount()) return nullptr;
    return &(*steps)[static_cast<size_t>(current)];
}

const QuestStepData* QuestData::GetCurrentReward() const {
    return GetQuestStep();
}

float QuestData::GetCurrentGoal() const {
    const QuestStepData* step = GetQuestStep();
    return step ? step->goal : -1.0f;
}

float QuestData::GetMaxGoal() const {
    return StepCount() > 0 ? steps->back().goal : 0.0f;
}

bool QuestData::IsMax() const {
    return GetCurrentStep() >= StepCount();
}

bool QuestData::IsClaimable() const {
    if (const SaveData* save = CurrentData::Save())
        for (const QuestSaveData& e : save->questSaveData)
            if (e.id == id && !e.claimed) return true;
    return false;
}

const QuestStepData* QuestData::GetClaimableReward() const {
    const SaveData* save = CurrentData::Save();
    if (!save) return nullptr;
    for (const QuestSaveData& e : save->questSaveData) {
        // Stops at the same entry Claim would mark, so the reward has to be read before claiming.
        if (e.id != id || e.claimed) continue;
        // A damaged save may name a step the ladder no longer has: no reward then.
        if (e.step < 0 || e.step >= StepCount()) return nullptr;
        return &(*steps)[static_cast<size_t>(e.step)];
    }
    return nullptr;
}

int QuestData::Claim() {
    if (SaveData* save = CurrentData::Save()) {
        for (QuestSaveData& e : save->questSaveData) {
            if (e.id == id && !e.claimed) {
                e.claimed = true;
                return e.step;
            }
        }
    }
    return -1;
}

int QuestData::GetCurrentIconIndex() const {
    int claimed = 0;
    if (const SaveData* save = CurrentData::Save())
        for (const QuestSaveData& e : save->questSaveData)
            claimed += e.id == id && e.claimed ? 1 : 0;
    return claimed > StepCount() ? StepCount() - 1 : claimed;
}

}  // namespace dusk::game
