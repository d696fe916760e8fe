#pragma once
// The NRBF primitives that have no plain C++ counterpart: a UTF-16-era character, the
// decimal (kept as its invariant text), DateTime (ticks and kind) and TimeSpan (ticks).
#include <cstdint>
#include <string>
#include <string_view>

namespace dusk {

/// One Char value: a Unicode code point (UTF-8 on the wire, 1-4 bytes).
struct NrbfChar {
    char32_t codePoint = 0;
    bool operator==(const NrbfChar&) const = default;
};

/// A .NET decimal as its invariant-culture text, `-?digits(.digits)?` (e.g. "-12.50").
struct NrbfDecimal {
    std::string text = "0";

    /// True when `text` has the form the format requires.
    static bool IsValidText(std::string_view text);
    bool operator==(const NrbfDecimal&) const = default;
};

/// What a DateTime's ticks are measured against. Kind bits 3 on the wire (a local time in the
/// repeated daylight-saving hour) read as Local; Local is written as 2.
enum class NrbfDateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// A DateTime: 100 ns ticks since 0001-01-01T00:00:00 of the wall clock of `kind`.
/// Nothing converts between kinds; a Local value holds the local clock reading.
struct NrbfDateTime {
    /// 9999-12-31T23:59:59.9999999, the largest value .NET accepts.
    static constexpr std::int64_t kMaxTicks = 3155378975999999999;

    std::int64_t ticks = 0;
    NrbfDateTimeKind kind = NrbfDateTimeKind::Unspecified;

    /// The 64-bit wire value: ticks in bits 0-61, kind in bits 62-63.
    constexpr std::uint64_t ToRaw() const {
        return (static_cast<std::uint64_t>(ticks) & kTicksMask) |
               (static_cast<std::uint64_t>(kind) << 62);
    }
    /// Decodes a wire value; kind 3 becomes Local. The ticks are not range-checked here.
    static constexpr NrbfDateTime FromRaw(std::uint64_t raw) {
        const auto bits = static_cast<std::uint8_t>(raw >> 62);
        return {static_cast<std::int64_t>(raw & kTicksMask),
                bits == 0 ? NrbfDateTimeKind::Unspecified
                          : (bits == 1 ? NrbfDateTimeKind::Utc : NrbfDateTimeKind::Local)};
    }
    /// True when 0 <= ticks <= kMaxTicks.
    constexpr bool IsValid() const { return ticks >= 0 && ticks <= kMaxTicks; }
    bool operator==(const NrbfDateTime&) const = default;

    static constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
};

/// A TimeSpan: a signed count of 100 ns units.
struct NrbfTimeSpan {
    std::int64_t ticks = 0;
    bool operator==(const NrbfTimeSpan&) const = default;
};

}  // namespace dusk
