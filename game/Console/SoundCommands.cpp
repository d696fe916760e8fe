/*
 * Answers one command with the tail of the sound manager's record of started sounds, together with
 * the current music and the two on/off settings. It changes nothing in the manager.
 */
#include "game/Console/SoundCommands.h"

#include <nlohmann/json.hpp>

#include "engine/app/Console.h"
#include "engine/app/ConsoleArgs.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

namespace {

CommandResult RecentSounds(const Console::Args& args, nlohmann::json& answer) {
    SoundManager* manager = SoundManager::Instance.Get();
    if (!manager) return CommandResult::Fail("no sound manager (the game scene is not loaded)");
    if (args.size() > 1) return CommandResult::Fail("expected at most one count");
    // Stays in force when no argument is given; otherwise ReadWholeNumber replaces it with a
    // number from 1 to the manager's kRecentSounds.
    long long count = SoundCommands::kDefaultCount;
    if (args.size() == 1) {
        CommandResult error = CommandResult::Ok();
        if (!ConsoleArgs::ReadWholeNumber(
                args[0], 1, static_cast<long long>(SoundManager::kRecentSounds), count, error))
            return error;
    }
    const auto& recent = manager->RecentSounds();
    // With 8 sounds recorded and a count of 3, `first` is 5 and entries 5 to 7 are listed. A
    // record no longer than the count is listed from 0, which also avoids an unsigned wrap.
    const size_t first =
        recent.size() > static_cast<size_t>(count) ? recent.size() - static_cast<size_t>(count) : 0;
    nlohmann::json sounds = nlohmann::json::array();
    for (size_t i = first; i < recent.size(); ++i)
        sounds.push_back({{"channel", recent[i].channel},
                          {"id", recent[i].id},
                          {"clip", recent[i].clip},
                          {"frame", recent[i].frame}});
    answer["sounds"] = std::move(sounds);
    answer["music"] = manager->CurrentMusic();
    answer["soundOn"] = manager->SoundOn();
    answer["musicOn"] = manager->MusicOn();
    return CommandResult::Ok();
}

}  // namespace

void SoundCommands::Register(Console& console) {
    console.Register("sounds", "sounds [N]", RecentSounds);
}

}  // namespace dusk::game
