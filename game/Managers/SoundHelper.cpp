/*
 * Routes an animation event to the sound manager; the id is read when the event fires, not at
 * registration.
 */
#include "game/Managers/SoundHelper.h"

#include "game/Managers/SoundManager.h"

namespace dusk::game {

void SoundHelper::PlayClip() {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip(audioClipId);
}

void SoundHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("PlayClip", [this] { PlayClip(); });
}

}  // namespace dusk::game
