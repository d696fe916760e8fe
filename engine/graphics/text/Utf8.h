#pragma once
// UTF-8 ⇄ UTF-32 for the text code. Malformed bytes decode as U+FFFD, never fail.
#include <string>
#include <string_view>

namespace dusk {

class Utf8 {
public:
    static std::u32string Decode(std::string_view utf8);
    /// Decodes `utf8` onto the end of `out`.
    static void AppendDecoded(std::string_view utf8, std::u32string& out);
    static std::string Encode(std::u32string_view text);
    /// Appends one code point to `out`.
    static void Append(std::string& out, char32_t ch);
};

}  // namespace dusk
