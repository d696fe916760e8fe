/*
 * Shows the live save record and configuration as JSON and writes the save on demand. Each handler
 * looks up the data manager when it runs, so the commands can be registered before the manager
 * exists and fail with a message until then.
 */
#include "game/Console/SaveCommands.h"

#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataWriter.h"
#include "game/Data/SaveDataJson.h"

namespace dusk::game {

namespace {

// The console answers in nlohmann::json; the record writers keep member order in
// ordered_json, which the console's object sorts anyway.
nlohmann::json Plain(const nlohmann::ordered_json& value) {
    // Goes through text to change the JSON type: {"b":1,"a":2} comes back with "a" first, its
    // values unchanged.
    return nlohmann::json::parse(value.dump());
}

}  // namespace

void SaveCommands::Register(Console& console) {
    using Args = Console::Args;
    console.Register("dump-save", "dump-save", [](const Args&, nlohmann::json& answer) {
        DataManager* manager = DataManager::Instance.Get();
        if (!manager) return CommandResult::Fail("no data manager");
        answer["save"] = Plain(SaveDataJson::ToJson(manager->data));
        return CommandResult::Ok();
    });
    console.Register("dump-config", "dump-config", [](const Args&, nlohmann::json& answer) {
        DataManager* manager = DataManager::Instance.Get();
        if (!manager) return CommandResult::Fail("no data manager");
        // The configuration is dereferenced below, so its absence has to end the command here.
        if (!manager->gameData) return CommandResult::Fail("no configuration in force yet");
        answer["config"] = Plain(GameDataWriter::ToJson(*manager->gameData));
        return CommandResult::Ok();
    });
    console.Register("save", "save", [](const Args&, nlohmann::json& answer) {
        DataManager* manager = DataManager::Instance.Get();
        if (!manager) return CommandResult::Fail("no data manager");
        const bool written = manager->Save();
        answer["written"] = written;
        if (!written) {
            // Save() gives only a yes or no, so the reason is derived from the manager's state.
            // The first match wins, and a file failure is what is left. An unwritten save is still
            // an Ok result.
            answer["reason"] = !manager->data.userInited ? "the new player is not set up yet"
                               : manager->IsSavingOff()  ? "saving is off after a reset"
                                                         : "the file could not be written";
        }
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
