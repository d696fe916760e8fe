#include "game/Managers/QuestManager.h"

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
    ReserveRecords();
}

void QuestManager::ReserveRecords() {
    const std::vector<QuestData>* quests = Quests();
    if (!quests) return;
    if (std::vector<QuestSaveData>* completed = questSaveData())
        completed->reserve(completed->size() + quests->size());
    if (std::vector<QuestCounterSaveData>* counters = questCounterSaveData())
        counters->reserve(quests->size());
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
    if (!found) counters->push_back(QuestCounterSaveData{std::string(questId), amount});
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
    if (!(goal > 0.0f)) return false;
    if (GetQuestProgress(questId) < goal) return false;
    const int step = quest->GetCurrentStep();
    for (const QuestSaveData& entry : *completed)
        if (entry.id && *entry.id == questId && entry.step == step) return false;
    completed->push_back(QuestSaveData{std::string(questId), step, false});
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
    EventBroker::ExecuteEvent(Events::QuestClaimable, claimable);
}

int QuestManager::ClaimQuest(std::string_view questId) {
    QuestData* quest = GetQuest(questId);
    if (!quest || !quest->IsClaimable()) return -1;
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
