#include "engine/serialization/NrbfPrimitives.h"

namespace dusk {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Consumes one or more digits from `text` at `pos`; false when there is none.
bool TakeDigits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos > start;
}

}  // namespace

bool NrbfDecimal::IsValidText(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') ++pos;
    if (!TakeDigits(text, pos)) return false;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!TakeDigits(text, pos)) return false;
    }
    return pos == text.size();
}

}  // namespace dusk
