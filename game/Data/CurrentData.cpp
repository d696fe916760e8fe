/*
 * Resolves each read step by step, from the data manager to the document to its settings,
 * returning null at the first missing step. The pointers lead into objects the manager holds, so
 * they should be fetched again rather than kept.
 */
#include "game/Data/CurrentData.h"

#include "engine/core/Log.h"
#include "game/Data/DataManager.h"

namespace dusk::game {

void CurrentData::Report(bool present, bool& loggedAbsent, std::string_view what) {
    if (present) {
        loggedAbsent = false;
    } else if (!loggedAbsent) {
        loggedAbsent = true;
        Log::Warning("Data", "{}", what);
    }
}

DataManager* CurrentData::Manager() {
    // Static, so the flag outlasts the call and repeated reads stay quiet.
    static bool logged = false;
    DataManager* manager = DataManager::Instance.Get();
    Report(manager != nullptr, logged, "no data manager: no save record and no configuration");
    return manager;
}

SaveData* CurrentData::Save() {
    DataManager* manager = Manager();
    return manager ? &manager->data : nullptr;
}

GameData* CurrentData::Document() {
    static bool logged = false;
    DataManager* manager = Manager();
    // Returns before reporting, so a missing manager logs its own line and not a second one about
    // the document.
    if (!manager) return nullptr;
    const bool present = manager->gameData && manager->gameData->gameData;
    Report(present, logged, "no configuration document in force yet");
    return present ? &*manager->gameData->gameData : nullptr;
}

SettingsData* CurrentData::Settings() {
    static bool logged = false;
    GameData* game = Document();
    if (!game) return nullptr;
    Report(game->settings.has_value(), logged, "the document has no settings");
    return game->settings ? &*game->settings : nullptr;
}

GameTranslations* CurrentData::Translations() {
    DataManager* manager = Manager();
    return manager ? &manager->translations : nullptr;
}

}  // namespace dusk::game
