#pragma once
#include <cstdint>

namespace dusk::game {

/// What a building spot is doing; the grid pass and the build actions change it.
enum class SpotState : std::int32_t {
    OFF = 0,     ///< hidden and inert
    EXTEND = 1,  ///< locked, offered for unlocking
    ON = 2,      ///< unlocked and free
    BUILT = 3,   ///< a building stands on it
};

/// The enumerator's name, as the console reports it.
constexpr const char* SpotStateName(SpotState s) {
    switch (s) {
        case SpotState::OFF:
            return "OFF";
        case SpotState::EXTEND:
            return "EXTEND";
        case SpotState::ON:
            return "ON";
        case SpotState::BUILT:
            return "BUILT";
    }
    return "OFF";
}

}  // namespace dusk::game
