#pragma once
// Little-endian output for the NRBF writer (internal to engine/serialization).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfEnums.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk::nrbf {

class NrbfByteSink {
public:
    void U8(std::uint8_t value) { _bytes.push_back(value); }
    void I32(std::int32_t value) { Put(value); }

    template <class T>
    void Put(T value) {
        static_assert(std::endian::native == std::endian::little,
                      "the format is little-endian; add byte swapping for this platform");
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        _bytes.insert(_bytes.end(), raw, raw + sizeof(T));
    }

    /// A LengthPrefixedString; ill-formed UTF-8 is replaced by U+FFFD, as .NET's encoder
    /// replaces unpaired surrogates. False when longer than 2^31-1 bytes.
    bool String(std::string_view text);
    /// The bare value of a `type` member or item. False, with `problem` saying why, when the
    /// value is of another kind or out of range.
    bool Primitive(NrbfPrimitiveType type, const NrbfValue& value, std::string& problem);

    std::vector<std::uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<std::uint8_t> _bytes;
};

}  // namespace dusk::nrbf
