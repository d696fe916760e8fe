#pragma once
// The player's id: made once for a new record, then kept in the save.
#include <string>

namespace dusk::game {

class UserId {
public:
    /// A new random GUID as upper-case hyphenated text (8-4-4-4-12).
    static std::string New();
};

}  // namespace dusk::game
