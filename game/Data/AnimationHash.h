#pragma once
// Identifiers of the animation parameters every animated object shares, each
// computed once from its name. Game code sets animator parameters through these
// instead of hashing names every frame.
#include <cstdint>
#include <string_view>

namespace dusk::game {

class AnimationHash {
public:
    /// The identifier of a parameter name (32-bit FNV-1a of its UTF-8 bytes).
    static constexpr std::int32_t StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<std::int32_t>(hash);
    }

    static constexpr std::int32_t Active = StringToHash("Active");
    static constexpr std::int32_t Close = StringToHash("Close");
    static constexpr std::int32_t Hide = StringToHash("Hide");
    static constexpr std::int32_t Reset = StringToHash("Reset");
    static constexpr std::int32_t Plus = StringToHash("Plus");
    static constexpr std::int32_t Minus = StringToHash("Minus");
    static constexpr std::int32_t Ability = StringToHash("Ability");
    static constexpr std::int32_t Specialised = StringToHash("Specialised");
    static constexpr std::int32_t Ready = StringToHash("Ready");
    static constexpr std::int32_t Release = StringToHash("Release");
    static constexpr std::int32_t Shooting = StringToHash("Shooting");
    static constexpr std::int32_t Explode = StringToHash("Explode");
    static constexpr std::int32_t Explosion = StringToHash("Explosion");
    static constexpr std::int32_t Destroyed = StringToHash("Destroyed");
    static constexpr std::int32_t Visible = StringToHash("Visible");
    static constexpr std::int32_t Walk = StringToHash("Walk");
    static constexpr std::int32_t Flip = StringToHash("Flip");
    static constexpr std::int32_t Building = StringToHash("Building");
    static constexpr std::int32_t Build = StringToHash("Build");
    static constexpr std::int32_t Hit = StringToHash("Hit");
    static constexpr std::int32_t Death = StringToHash("Death");
    static constexpr std::int32_t Panic = StringToHash("Panic");
    static constexpr std::int32_t Attack = StringToHash("Attack");
    static constexpr std::int32_t Loot = StringToHash("Loot");
    static constexpr std::int32_t Special = StringToHash("Special");
    static constexpr std::int32_t Enter = StringToHash("Enter");
    static constexpr std::int32_t Wheel = StringToHash("Wheel");
    static constexpr std::int32_t Dump = StringToHash("Dump");
    static constexpr std::int32_t Transform = StringToHash("Transform");
    static constexpr std::int32_t Exit = StringToHash("Exit");
    static constexpr std::int32_t Reward = StringToHash("Reward");
    static constexpr std::int32_t RewardType = StringToHash("RewardType");
    static constexpr std::int32_t Burning = StringToHash("Burning");
    static constexpr std::int32_t Energy = StringToHash("Energy");
    static constexpr std::int32_t Message = StringToHash("Message");
    static constexpr std::int32_t Open = StringToHash("Open");
    static constexpr std::int32_t Unlock = StringToHash("Unlock");
    static constexpr std::int32_t Equipped = StringToHash("Equipped");
    static constexpr std::int32_t Equip = StringToHash("Equip");
};

}  // namespace dusk::game
