#pragma once
// A cheap look at a configuration text before it is parsed: a document far larger
// or nested far deeper than any real one (the built-in one is about 100 KB and six
// levels deep) is refused, so that a hostile cached or backend copy cannot cost
// seconds and gigabytes at every start.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dusk::game {

class ConfigTextGuard {
public:
    /// Largest text accepted: twenty times the built-in document.
    static constexpr std::size_t kMaxBytes = 2u << 20;
    /// Deepest nesting of objects and arrays accepted.
    static constexpr int kMaxDepth = 32;

    /// True when `text` is within both bounds; otherwise false and one warning naming `what`
    /// ("cached configuration"). Brackets inside strings do not count.
    static bool Admits(std::string_view text, std::string_view what);
    /// The same for the bytes of a file.
    static bool Admits(std::span<const std::uint8_t> bytes, std::string_view what) {
        return Admits(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                      what);
    }
};

}  // namespace dusk::game
