#pragma once
// The number words of the game's console commands, read whole: "2.5x" or "" is no
// number. The commands word their own errors, so these only say yes or no.
#include <string>

namespace dusk::game {

class CommandNumbers {
public:
    /// A finite number that fits a float; false otherwise (`out` may be changed).
    static bool ParseFloat(const std::string& text, float& out);
    /// A whole number that fits an int; false otherwise.
    static bool ParseInt(const std::string& text, int& out);
};

}  // namespace dusk::game
