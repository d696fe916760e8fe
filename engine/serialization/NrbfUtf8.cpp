/*
 * Encodes, decodes and checks UTF-8 one sequence at a time. The whole-string functions walk from
 * lead byte to lead byte: Utf8SequenceLength gives the span and DecodeUtf8 accepts or rejects
 * exactly that span. SanitizeUtf8 copies accepted spans and has AppendUtf8 write the replacement
 * for the rest.
 */
#include "engine/serialization/NrbfUtf8.h"

namespace dusk::nrbf {

// Continuation bytes (0x80-0xBF) give 0, and so do 0xC0 and 0xC1, which could only start overlong
// forms, and 0xF5 upwards, which would exceed U+10FFFF.
std::size_t Utf8SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// `codePoint` is written only on success, so a failed call leaves the caller's value alone.
bool DecodeUtf8(std::string_view bytes, char32_t& codePoint) {
    if (bytes.empty()) return false;
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const std::size_t length = Utf8SequenceLength(lead);
    if (length == 0 || length != bytes.size()) return false;
    if (length == 1) {
        codePoint = lead;
        return true;
    }
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
    // E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is rejected as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF) return false;
    if (value >= 0xD800 && value <= 0xDFFF) return false;
    codePoint = value;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(lead);
        char32_t ignored = 0;
        if (length == 0 || pos + length > text.size() ||
            !DecodeUtf8(text.substr(pos, length), ignored)) {
            return false;
        }
        pos += length;
    }
    return true;
}

bool AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    // A bad byte becomes three bytes, so the result can outgrow the input; the extra 8 only saves
    // a reallocation for a few replacements.
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[pos]);
        const std::size_t length = Utf8SequenceLength(lead);
        char32_t codePoint = 0;
        if (length != 0 && pos + length <= text.size() &&
            DecodeUtf8(text.substr(pos, length), codePoint)) {
            out.append(text.substr(pos, length));
            pos += length;
        } else {
            AppendUtf8(out, 0xFFFD);
            // Advancing one byte, not the failed length, lets the following bytes be tried again:
            // C3 41 gives U+FFFD and then a kept "A".
            ++pos;
        }
    }
    return out;
}

}  // namespace dusk::nrbf
