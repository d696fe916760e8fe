#pragma once
#include <cstdint>

namespace dusk::game {

/// The shape variants of a wall, by the sides on which they join a neighbour.
enum class WallType : std::int32_t {
    Wall4 = 0,
    Wall3_Top = 1,
    Wall3_Right = 2,
    Wall3_Left = 3,
    Wall3_Bottom = 4,
    Wall2_Vertical = 5,
    Wall2_Horizontal = 6,
    Wall2_Top_Right = 7,
    Wall2_Top_Left = 8,
    Wall2_Bottom_Right = 9,
    Wall2_Bottom_Left = 10,
};

inline constexpr int kWallTypeCount = 11;

/// Which sides a shape joins.
struct WallConnections {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool operator==(const WallConnections&) const = default;
};

/// The connections each shape's name promises: the sides a name lists are the
/// ones it joins; a "Wall3_X" joins side X and the two beside it (a T whose stem
/// points to X).
constexpr WallConnections ConnectionsOf(WallType type) {
    switch (type) {
        case WallType::Wall4:
            return {true, true, true, true};
        case WallType::Wall3_Top:
            return {true, true, true, false};
        case WallType::Wall3_Right:
            return {false, true, true, true};
        case WallType::Wall3_Left:
            return {true, true, false, true};
        case WallType::Wall3_Bottom:
            return {true, false, true, true};
        case WallType::Wall2_Vertical:
            return {false, true, false, true};
        case WallType::Wall2_Horizontal:
            return {true, false, true, false};
        case WallType::Wall2_Top_Right:
            return {false, true, true, false};
        case WallType::Wall2_Top_Left:
            return {true, true, false, false};
        case WallType::Wall2_Bottom_Right:
            return {false, false, true, true};
        case WallType::Wall2_Bottom_Left:
            return {true, false, false, true};
    }
    return {};
}

/// The enumerator's name, as the console reports it.
constexpr const char* WallTypeName(WallType type) {
    switch (type) {
        case WallType::Wall4:
            return "Wall4";
        case WallType::Wall3_Top:
            return "Wall3_Top";
        case WallType::Wall3_Right:
            return "Wall3_Right";
        case WallType::Wall3_Left:
            return "Wall3_Left";
        case WallType::Wall3_Bottom:
            return "Wall3_Bottom";
        case WallType::Wall2_Vertical:
            return "Wall2_Vertical";
        case WallType::Wall2_Horizontal:
            return "Wall2_Horizontal";
        case WallType::Wall2_Top_Right:
            return "Wall2_Top_Right";
        case WallType::Wall2_Top_Left:
            return "Wall2_Top_Left";
        case WallType::Wall2_Bottom_Right:
            return "Wall2_Bottom_Right";
        case WallType::Wall2_Bottom_Left:
            return "Wall2_Bottom_Left";
    }
    return "Wall2_Horizontal";
}

}  // namespace dusk::game
