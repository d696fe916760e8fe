/*
 * Converts a command's number words, accepting a word only when all of it is used and writing
 * either the result or the error.
 */
#include "engine/app/ConsoleArgs.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>

namespace dusk {

// "12abc", "+3" and the empty word are refused, since from_chars must reach the end and takes no
// plus sign.
bool ConsoleArgs::ReadWholeNumber(std::string_view word, long long min, long long max,
                                  long long& out, CommandResult& error) {
    long long value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // Beyond long long fails like any value past `max`: the message is the same.
    if (ec == std::errc() && ptr == end && value >= min && value <= max) {
        out = value;
        return true;
    }
    std::string range =
        max == LLONG_MAX ? fmt::format("from {}", min) : fmt::format("from {} to {}", min, max);
    error = CommandResult::Fail(fmt::format("\"{}\" is not a whole number {}", word, range));
    return false;
}

// Exponents are accepted, so "1e3" is 1000. from_chars also reads "inf" and "nan"; isfinite turns
// those into the error.
bool ConsoleArgs::ReadNumber(std::string_view word, double& out, CommandResult& error) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec == std::errc() && ptr == end && std::isfinite(value)) {
        out = value;
        return true;
    }
    error = CommandResult::Fail(fmt::format("\"{}\" is not a number", word));
    return false;
}

}  // namespace dusk
