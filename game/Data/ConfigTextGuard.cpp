/*
 * Checks the size first and then makes one pass over the characters, tracking bracket depth and
 * string state without building anything or checking that the text is valid JSON.
 */
#include "game/Data/ConfigTextGuard.h"

#include "engine/core/Log.h"

namespace dusk::game {

bool ConfigTextGuard::Admits(std::string_view text, std::string_view what) {
    if (text.size() > kMaxBytes) {
        Log::Warning("Data", "{} refused: {} bytes, more than the {} any real one has", what,
                     text.size(), kMaxBytes);
        return false;
    }
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The next character is skipped, so an escaped quote does not end the string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Level 32 passes; opening a 33rd refuses the text.
            if (++depth > kMaxDepth) {
                Log::Warning("Data", "{} refused: nested deeper than {} levels", what, kMaxDepth);
                return false;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Closing brackets with nothing open are ignored, so depth never goes negative.
            --depth;
        }
    }
    return true;
}

}  // namespace dusk::game
