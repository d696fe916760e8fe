/*
 * Turns amounts of progress into completed and then claimed quest steps in the save record.
 * IncreaseQuestProgress adds to a counter and calls CheckQuestDone, which appends an unclaimed
 * entry once the goal is met; ClaimQuest pays for such a step, marks it claimed and checks the
 * following one. The record is looked up through CurrentData in each call instead of being kept
 * here. ReserveRecords makes room and spare id strings ahead of time, and TakeId uses them up.
 */
#include "game/Managers/QuestManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

void QuestManager::Awake() {
    Listen(*this, Events::DataLoaded, &QuestManager::CheckQuestsForNotification);
    Listen(*this, Events::DataLoaded, &QuestManager::ReserveRecords);
    SetupSingleton(this, Instance, false);
    // Run at once as well, for data that was loaded before this component woke; without quests it
    // returns early.
    ReserveRecords();
}

void QuestManager::ReserveRecords() {
    const std::vector<QuestData>* quests = Quests();
    if (!quests) return;
    std::vector<QuestSaveData>* completed = questSaveData();
    std::vector<QuestCounterSaveData>* counters = questCounterSaveData();
    // Every step still to complete and every counter still to start may be written in
    // a battle frame: their ids get room now, the records a place each.
    size_t steps = 0, longest = 0;
    for (const QuestData& quest : *quests) {
        if (!quest.id) continue;
        // A quest of 5 steps standing at step 2 adds 3. The floor of 0 keeps a step beyond the end
        // of the ladder from turning into a huge unsigned number.
        steps += static_cast<size_t>(std::max(0, quest.StepCount() - quest.GetCurrentStep()));
        longest = std::max(longest, quest.id->size());
    }
    // Capped before the reservations below, so the limit holds for the completed records as well
    // as for the ids.
    steps = std::min(steps, kMostSpareIds);
    if (completed) completed->reserve(completed->size() + std::max(steps, quests->size()));
    if (counters) counters->reserve(std::max(counters->size(), quests->size()));
    // One id for each step entry and one for each quest's counter. The list is only topped up:
    // with 10 strings left and 12 needed, 2 are made.
    const size_t spares = steps + quests->size();
    _spareIds.reserve(spares);
    while (_spareIds.size() < spares) _spareIds.emplace_back().reserve(longest);
}

std::string QuestManager::TakeId(std::string_view id) {
    // A spare too short for the id is left in the list, since filling it would allocate anyway.
    if (_spareIds.empty() || _spareIds.back().capacity() < id.size()) return std::string(id);
    std::string taken = std::move(_spareIds.back());
    _spareIds.pop_back();
    // Copies into the capacity the spare already has, so nothing is allocated.
    taken.assign(id);
    return taken;
}

std::vector<QuestData>* QuestManager::Quests() const {
    return CurrentData::Table(&GameData::quests);
}

QuestData* QuestManager::GetQuest(std::string_view questId) const {
    if (std::vector<QuestData>* quests = Quests())
        for (QuestData& quest : *quests)
            if (quest.id && *quest.id == questId) return &quest;
    return nullptr;
}

std::vector<QuestSaveData>* QuestManager::questSaveData() const {
    SaveData* save = CurrentData::Save();
    return save ? &save->questSaveData : nullptr;
}

std::vector<QuestCounterSaveData>* QuestManager::questCounterSaveData() const {
    SaveData* save = CurrentData::Save();
    return save ? &save->questCounterSaveData : nullptr;
}

void QuestManager::IncreaseQuestProgress(std::string_view questId, float amount) {
    // Written as a negation so that NaN is turned away too; once added, it would spoil the counter
    // for good.
    if (!(amount > 0.0f)) return;
    std::vector<QuestCounterSaveData>* counters = questCounterSaveData();
    if (!counters) return;
    bool found = false;
    for (QuestCounterSaveData& counter : *counters) {
        if (counter.id && *counter.id == questId) {
            counter.current += amount;
            found = true;
            break;
        }
    }
    if (!found) counters->push_back(QuestCounterSaveData{TakeId(questId), amount});
    if (CheckQuestDone(questId)) EventBroker::ExecuteEvent(Events::QuestClaimable, true);
}

float QuestManager::GetQuestProgress(std::string_view questId) const {
    if (const std::vector<QuestCounterSaveData>* counters = questCounterSaveData())
        for (const QuestCounterSaveData& counter : *counters)
            if (counter.id && *counter.id == questId) return counter.current;
    return 0.0f;
}

bool QuestManager::CheckQuestDone(std::string_view questId) {
    QuestData* quest = GetQuest(questId);
    std::vector<QuestSaveData>* completed = questSaveData();
    if (!quest || !completed) return false;
    const float goal = quest->GetCurrentGoal();
    // Without this, a goal of 0 would be met by a counter that does not even exist. NaN is refused
    // as well.
    if (!(goal > 0.0f)) return false;
    // Only the current goal is compared. With goals of 10 and 30, a counter that jumps to 35
    // completes just the first step here; a later call, such as the one in ClaimQuest, takes the
    // second.
    if (GetQuestProgress(questId) < goal) return false;
    const int step = quest->GetCurrentStep();
    // An entry for this step, claimed or not, stops a second one, so repeated calls past the goal
    // do not complete it twice.
    for (const QuestSaveData& entry : *completed)
        if (entry.id && *entry.id == questId && entry.step == step) return false;
    completed->push_back(QuestSaveData{TakeId(questId), step, false});
    EventBroker::ExecuteEvent(Events::QuestUpdate);
    return true;
}

void QuestManager::CheckQuestsForNotification() {
    bool claimable = false;
    if (std::vector<QuestData>* quests = Quests()) {
        for (const QuestData& quest : *quests) {
            if (quest.IsClaimable()) {
                claimable = true;
                break;
            }
        }
    }
    // Raised with false too, so that the badge can be cleared after the last claim.
    EventBroker::ExecuteEvent(Events::QuestClaimable, claimable);
}

int QuestManager::ClaimQuest(std::string_view questId) {
    QuestData* quest = GetQuest(questId);
    if (!quest || !quest->IsClaimable()) return -1;
    // Looked up and paid before Claim, while the step still counts as unclaimed. A step without a
    // reward is claimed without any payment.
    if (const QuestStepData* reward = quest->GetClaimableReward()) {
        WalletManager* wallet = WalletManager::Instance.Get();
        if (!wallet) {
            // Claiming without paying would lose the reward; it stays claimable.
            Log::Warning("Quest", "no wallet: {} not claimed", questId);
            return -1;
        }
        wallet->AddBones(reward->bones);
        wallet->AddBolts(reward->bolts);
    }
    const int step = quest->Claim();
    // The counter may already have passed the next goal, which would otherwise wait for more
    // progress. It must come before the badge check so that a step completed here is counted; its
    // result is not needed for that reason.
    CheckQuestDone(questId);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->LogEvent("quest_claim", std::string(questId), step);
    CheckQuestsForNotification();
    return step;
}

void QuestManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    const std::vector<QuestData>* quests = Quests();
    out["quests"] = quests ? quests->size() : 0;
    const std::vector<QuestCounterSaveData>* counters = questCounterSaveData();
    out["counters"] = counters ? counters->size() : 0;
}

}  // namespace dusk::game
