/*
 * Draws 16 random bytes as four 32-bit words, marks them as a version-4 GUID and formats them as
 * text.
 */
#include "game/Data/UserId.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/Random.h"

namespace dusk::game {

std::string UserId::New() {
    // A version-4 GUID from an independent stream, so the shared generator is left alone.
    RandomGenerator random = RandomGenerator::FromClock();
    unsigned char b[16];
    for (int i = 0; i < 16; i += 4) {
        const std::uint32_t v = random.Next();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Fixes the high nibble of byte 6 to version 4 and the top two bits of byte 8 to binary 10:
    // 0xAB becomes 0x4B, 0xFF becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

}  // namespace dusk::game
