/*
 * Gives game code named integer constants for animator parameters by passing each parameter's text
 * through the engine's name hash. StringToHash is the single route to that hash, so the constants
 * and identifiers made from other names agree with each other. The class has only static members
 * and is used without an instance.
 */
#pragma once
// Identifiers of the animation parameters every animated object shares, each
// computed once from its name. Game code sets animator parameters through these
// instead of hashing names every frame.
#include <string_view>

#include "engine/animation/AnimationName.h"

namespace dusk::game {

// For a parameter not listed here, call StringToHash with its name; the result can be used
// wherever one of the constants can.
class AnimationHash {
public:
    /// The animator's identifier of a parameter name.
    static constexpr int StringToHash(std::string_view name) { return AnimationNameHash(name); }

    // What identifies a parameter is the quoted text, not the C++ name beside it. Renaming a
    // constant leaves its value alone, whereas editing the text yields the identifier of another
    // parameter, so the text has to follow the name used in the animation data.
    static constexpr int Active = StringToHash("Active");
    static constexpr int Close = StringToHash("Close");
    static constexpr int Hide = StringToHash("Hide");
    static constexpr int Reset = StringToHash("Reset");
    static constexpr int Plus = StringToHash("Plus");
    static constexpr int Minus = StringToHash("Minus");
    static constexpr int Ability = StringToHash("Ability");
    static constexpr int Specialised = StringToHash("Specialised");
    static constexpr int Ready = StringToHash("Ready");
    static constexpr int Release = StringToHash("Release");
    static constexpr int Shooting = StringToHash("Shooting");
    static constexpr int Explode = StringToHash("Explode");
    static constexpr int Explosion = StringToHash("Explosion");
    static constexpr int Destroyed = StringToHash("Destroyed");
    static constexpr int Visible = StringToHash("Visible");
    static constexpr int Walk = StringToHash("Walk");
    static constexpr int Flip = StringToHash("Flip");
    // Building and Build are separate parameters, as are Explode and Explosion, Reward and
    // RewardType, or Equipped and Equip. Each pair hashes different text, so one cannot stand in
    // for the other.
    static constexpr int Building = StringToHash("Building");
    static constexpr int Build = StringToHash("Build");
    static constexpr int Hit = StringToHash("Hit");
    static constexpr int Death = StringToHash("Death");
    static constexpr int Panic = StringToHash("Panic");
    static constexpr int Attack = StringToHash("Attack");
    static constexpr int Loot = StringToHash("Loot");
    static constexpr int Special = StringToHash("Special");
    static constexpr int Enter = StringToHash("Enter");
    static constexpr int Wheel = StringToHash("Wheel");
    static constexpr int Dump = StringToHash("Dump");
    static constexpr int Transform = StringToHash("Transform");
    static constexpr int Exit = StringToHash("Exit");
    static constexpr int Reward = StringToHash("Reward");
    static constexpr int RewardType = StringToHash("RewardType");
    static constexpr int Burning = StringToHash("Burning");
    static constexpr int Energy = StringToHash("Energy");
    static constexpr int Message = StringToHash("Message");
    static constexpr int Open = StringToHash("Open");
    static constexpr int Unlock = StringToHash("Unlock");
    static constexpr int Equipped = StringToHash("Equipped");
    static constexpr int Equip = StringToHash("Equip");
};

}  // namespace dusk::game
