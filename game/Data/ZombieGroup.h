#pragma once
// The look group of a zombie kind: selects its sprite set and names its quest
// counter ("enemy_killed_" + the lower-case name).
#include <cstdint>
#include <string_view>

namespace dusk::game {

enum class ZombieGroup : std::int32_t {
    None = 0,
    Director = 1,
    Doctor = 2,
    Firefighter = 3,
    Cop = 4,
    Footballer = 5,
    ConstructionWorker = 6,
    Woman = 7,
    Redneck = 8,
    Meatball = 9,
    Punk = 10,
    JetMan = 11,
    Pyroman = 12,
};

/// Number of named groups; valid values are 0 .. ZombieGroupCount - 1.
inline constexpr int ZombieGroupCount = 13;

/// The enumerator's name ("ConstructionWorker"); "" for a value outside the enumeration.
constexpr std::string_view ZombieGroupName(ZombieGroup group) {
    switch (group) {
        case ZombieGroup::None:
            return "None";
        case ZombieGroup::Director:
            return "Director";
        case ZombieGroup::Doctor:
            return "Doctor";
        case ZombieGroup::Firefighter:
            return "Firefighter";
        case ZombieGroup::Cop:
            return "Cop";
        case ZombieGroup::Footballer:
            return "Footballer";
        case ZombieGroup::ConstructionWorker:
            return "ConstructionWorker";
        case ZombieGroup::Woman:
            return "Woman";
        case ZombieGroup::Redneck:
            return "Redneck";
        case ZombieGroup::Meatball:
            return "Meatball";
        case ZombieGroup::Punk:
            return "Punk";
        case ZombieGroup::JetMan:
            return "JetMan";
        case ZombieGroup::Pyroman:
            return "Pyroman";
    }
    return "";
}

}  // namespace dusk::game
