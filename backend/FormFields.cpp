/*
 * Parse cuts the text at each '&' and at the first '=' of a segment, then Decode undoes the
 * escapes in both halves. The first error discards the whole result, so callers never get a
 * partial list. Repeated keys are all kept in order: Find returns the first, and Count reveals
 * duplicates.
 */
#include "backend/FormFields.h"

#include <algorithm>

namespace dusk::backend {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Decode(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%41" passes with 2 < 3, while "%4" is
            // refused.
            if (i + 2 >= in.size()) return false;
            int hi = HexValue(in[i + 1]);
            int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            // For "%2B" this is 2 * 16 + 11 = 43, a literal plus sign.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

}  // namespace

std::optional<FormFields> FormFields::Parse(std::string_view text, std::string* error,
                                            std::size_t maxFields) {
    auto fail = [error](const char* message) -> std::optional<FormFields> {
        if (error) *error = message;
        return std::nullopt;
    };
    FormFields fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further '&' the end is clamped to the text's size, so start becomes size + 1
        // and the loop stops.
        std::size_t end = std::min(text.find('&', start), text.size());
        std::string_view segment = text.substr(start, end - start);
        start = end + 1;
        if (segment.empty()) continue;
        std::size_t eq = segment.find('=');
        std::string_view rawKey = segment.substr(0, eq);
        std::string_view rawValue =
            eq == std::string_view::npos ? std::string_view{} : segment.substr(eq + 1);
        if (rawKey.empty()) return fail("a field without a name");
        Entry entry;
        // Decoding follows the splitting, so an escaped '&' or '=' stays part of its key or value.
        if (!Decode(rawKey, entry.first) || !Decode(rawValue, entry.second))
            return fail("a malformed percent escape");
        // Tested before adding: with the default limit the 64th field is accepted and the 65th
        // refused.
        if (fields._entries.size() >= maxFields) return fail("too many fields");
        fields._entries.push_back(std::move(entry));
    }
    return fields;
}

std::size_t FormFields::Count(std::string_view key) const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [key](const Entry& e) { return e.first == key; }));
}

const std::string* FormFields::Find(std::string_view key) const {
    for (const Entry& e : _entries)
        if (e.first == key) return &e.second;
    return nullptr;
}

}  // namespace dusk::backend
