#pragma once
// Lets a scene object's animation play a sound: the clip event "PlayClip" plays
// `audioClipId` once through the sound manager.
#include <string>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"

namespace dusk::game {

class SoundHelper : public Component, public AnimationEventReceiver {
public:
    /// The sound id to play (a single clip of the sound manager's table).
    std::string audioClipId;

    /// Plays `audioClipId` as a one-shot; nothing without a sound manager.
    void PlayClip();

    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
