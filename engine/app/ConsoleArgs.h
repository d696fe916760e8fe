#pragma once
// Reading the number words of console commands, with errors that name the word
// and what would have been accepted ("frames 4000000000" →
// "\"4000000000\" is not a whole number from 1 to 10000000").
#include <climits>
#include <string_view>

#include "engine/app/Console.h"

namespace dusk {

class ConsoleArgs {
public:
    /// A whole number from `min` to `max` (no upper bound named when max is LLONG_MAX);
    /// false with `error` otherwise.
    static bool ReadWholeNumber(std::string_view word, long long min, long long max, long long& out,
                                CommandResult& error);
    /// A finite decimal number; false with `error` naming the word otherwise.
    static bool ReadNumber(std::string_view word, double& out, CommandResult& error);
};

}  // namespace dusk
