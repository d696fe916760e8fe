#pragma once
// Helpers for the NRBF tests: the reference vectors on disk and a builder for hand-made
// streams (little-endian fields, length-prefixed strings).
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/Nrbf.h"

namespace dusk::nrbftest {

inline std::string VectorPath(std::string_view file) {
    return std::string(DUSKTOWN_NRBF_VECTORS) + "/" + std::string(file);
}

/// The bytes of a file in the vectors folder; empty if it cannot be read.
inline std::vector<std::uint8_t> ReadVector(std::string_view file) {
    std::ifstream in(VectorPath(file), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

/// Builds a stream field by field.
class Bytes {
public:
    Bytes& U8(std::uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> bytes) {
        data.insert(data.end(), bytes);
        return *this;
    }
    template <class T>
    Bytes& Le(T v) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        }
        return *this;
    }
    Bytes& I32(std::int32_t v) { return Le(v); }
    /// A LengthPrefixedString.
    Bytes& Str(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            auto b = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            if (length) b |= 0x80;
            data.push_back(b);
        } while (length);
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    /// ClassWithMembersAndTypes with Primitive members only: (name, primitive code) pairs.
    Bytes& PrimitiveClass(std::int32_t id, std::string_view name,
                          std::initializer_list<std::pair<std::string_view, std::uint8_t>> members,
                          std::int32_t libraryId) {
        U8(5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) Str(m.first);
        for (std::size_t i = 0; i < members.size(); ++i) U8(0);
        for (const auto& m : members) U8(m.second);
        return I32(libraryId);
    }
    Bytes& End() { return U8(11); }

    std::vector<std::uint8_t> data;
};

inline constexpr std::string_view kDemoLibrary =
    "Demo, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

}  // namespace dusk::nrbftest
