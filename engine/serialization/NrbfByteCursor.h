#pragma once
// Bounded little-endian reads over an NRBF stream (internal to engine/serialization). Every
// read checks what is left before touching the input; a failed read records one error (the
// first one wins) with the offset where it happened, and returns false.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/serialization/NrbfEnums.h"
#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk::nrbf {

class NrbfByteCursor {
public:
    NrbfByteCursor(std::span<const std::uint8_t> input, NrbfError& error);

    std::size_t Offset() const { return _pos; }
    std::size_t Remaining() const { return _input.size() - _pos; }
    bool AtEnd() const { return _pos >= _input.size(); }

    /// Records `code` at `offset` unless an error is already recorded; always returns false.
    bool FailAt(std::size_t offset, NrbfErrorCode code, std::string message);
    bool Fail(NrbfErrorCode code, std::string message) {
        return FailAt(_pos, code, std::move(message));
    }

    /// Checks that `count` more bytes exist; `what` names them in the message.
    bool Need(std::size_t count, std::string_view what);

    template <class T>
    bool Read(T& out, std::string_view what) {
        static_assert(std::endian::native == std::endian::little,
                      "the format is little-endian; add byte swapping for this platform");
        if (!Need(sizeof(T), what)) return false;
        std::memcpy(&out, _input.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return true;
    }

    /// A LengthPrefixedString: 7-bit varint length (at most 5 bytes, at most 2^31-1), then
    /// that many bytes of valid UTF-8.
    bool ReadString(std::string& out, std::string_view what);
    /// The bare value of a primitive member or item of type `type`.
    bool ReadPrimitive(NrbfPrimitiveType type, NrbfValue& out, std::string_view what);

private:
    bool ReadLength(std::uint32_t& length, std::string_view what);
    bool ReadChar(NrbfValue& out, std::string_view what);

    std::span<const std::uint8_t> _input;
    std::size_t _pos = 0;
    NrbfError& _error;
};

}  // namespace dusk::nrbf
