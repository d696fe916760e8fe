/*
 * Decodes strings, characters and primitive values from a byte span, moving _pos forward as bytes
 * are consumed. ReadPrimitive dispatches on the type and builds on Read, ReadString and ReadChar,
 * all of which check the remaining length through Need. Failures go through FailAt into the
 * caller's shared error object, and the false it returns travels up the call chain. A failed read
 * does not rewind, so the cursor may stand past a length prefix or a rejected value.
 */
#include "engine/serialization/NrbfByteCursor.h"

#include "engine/serialization/NrbfUtf8.h"

namespace dusk::nrbf {

// Neither the input bytes nor the error object is copied, so both must outlive the cursor.
NrbfByteCursor::NrbfByteCursor(std::span<const std::uint8_t> input, NrbfError& error)
    : _input(input), _error(error) {}

// Later failures are often consequences of the first, so only the first is kept; callers can
// therefore report freely while unwinding.
bool NrbfByteCursor::FailAt(std::size_t offset, NrbfErrorCode code, std::string message) {
    if (!_error.IsError()) {
        _error.code = code;
        _error.offset = offset;
        _error.message = std::move(message);
    }
    return false;
}

bool NrbfByteCursor::Need(std::size_t count, std::string_view what) {
    // Comparing with the remainder avoids computing _pos + count, which could wrap around for a
    // huge count.
    if (count <= Remaining()) return true;
    return Fail(NrbfErrorCode::Truncated, std::string(what) + " needs " + std::to_string(count) +
                                              " bytes, " + std::to_string(Remaining()) + " left");
}

// Seven bits per byte, lowest group first, with the top bit meaning that another byte follows. For
// example, AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Errors in the value are reported at the
// first prefix byte, not at the byte that revealed them.
bool NrbfByteCursor::ReadLength(std::uint32_t& length, std::string_view what) {
    const std::size_t start = _pos;
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t b = 0;
        if (!Read(b, what)) return false;
        // Four bytes have already filled bits 0 to 27, so the fifth may add only bits 28 to 30.
        // The mask refuses anything higher, which keeps the result within a signed 32-bit length.
        if (i == 4 && (b & 0xF8) != 0) {
            return FailAt(start, NrbfErrorCode::BadString,
                          std::string(what) + ": string length above 2^31-1");
        }
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            length = value;
            return true;
        }
    }
    return FailAt(start, NrbfErrorCode::BadString,
                  std::string(what) + ": string length prefix longer than 5 bytes");
}

bool NrbfByteCursor::ReadString(std::string& out, std::string_view what) {
    std::uint32_t length = 0;
    if (!ReadLength(length, what)) return false;
    // The claimed length is checked before any copy, so a short input with a huge prefix cannot
    // cause a large allocation or a read beyond the span.
    if (length > Remaining()) {
        return Fail(NrbfErrorCode::Truncated, std::string(what) + ": string of " +
                                                  std::to_string(length) + " bytes, " +
                                                  std::to_string(Remaining()) + " left");
    }
    const auto* begin = reinterpret_cast<const char*>(_input.data() + _pos);
    std::string_view text(begin, length);
    if (!IsValidUtf8(text)) {
        return Fail(NrbfErrorCode::BadString, std::string(what) + ": not valid UTF-8");
    }
    // out is assigned only after the length and UTF-8 checks have passed; on failure it keeps its
    // old content.
    out.assign(text);
    _pos += length;
    return true;
}

// A Char has no length prefix: its first byte tells how many bytes the UTF-8 sequence takes. For
// example, C3 A9 is a two-byte sequence for U+00E9. Hence the two Need calls, one for the lead
// byte and one for the whole sequence.
bool NrbfByteCursor::ReadChar(NrbfValue& out, std::string_view what) {
    const std::size_t start = _pos;
    if (!Need(1, what)) return false;
    const std::size_t length = Utf8SequenceLength(_input[_pos]);
    if (length == 0) return Fail(NrbfErrorCode::BadValue, std::string(what) + ": bad Char");
    if (!Need(length, what)) return false;
    char32_t codePoint = 0;
    std::string_view bytes(reinterpret_cast<const char*>(_input.data() + _pos), length);
    if (!DecodeUtf8(bytes, codePoint)) {
        return FailAt(start, NrbfErrorCode::BadValue, std::string(what) + ": bad Char");
    }
    _pos += length;
    out = NrbfChar{codePoint};
    return true;
}

// Each case reads into a local of the exact C++ type, and that type selects the kind of value
// stored in out. On failure out is left untouched.
bool NrbfByteCursor::ReadPrimitive(NrbfPrimitiveType type, NrbfValue& out, std::string_view what) {
    switch (type) {
        case NrbfPrimitiveType::Boolean: {
            std::uint8_t v = 0;
            if (!Read(v, what)) return false;
            // Any nonzero byte counts as true, so a value such as 2 is accepted.
            out = v != 0;
            return true;
        }
        case NrbfPrimitiveType::Byte: {
            std::uint8_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::SByte: {
            std::int8_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::Char:
            return ReadChar(out, what);
        case NrbfPrimitiveType::Decimal: {
            // Decimals are stored as text. ReadString moves _pos past it, so the start is saved
            // for an error about its content.
            const std::size_t start = _pos;
            NrbfDecimal v;
            if (!ReadString(v.text, what)) return false;
            if (!NrbfDecimal::IsValidText(v.text)) {
                return FailAt(start, NrbfErrorCode::BadValue,
                              std::string(what) + ": bad Decimal text \"" + v.text + "\"");
            }
            out = NrbfValue(v);
            return true;
        }
        case NrbfPrimitiveType::Double: {
            double v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::Single: {
            float v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::Int16: {
            std::int16_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::UInt16: {
            std::uint16_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::Int32: {
            std::int32_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::UInt32: {
            std::uint32_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::Int64: {
            std::int64_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::UInt64: {
            std::uint64_t v = 0;
            if (!Read(v, what)) return false;
            out = v;
            return true;
        }
        case NrbfPrimitiveType::TimeSpan: {
            std::int64_t v = 0;
            if (!Read(v, what)) return false;
            out = NrbfTimeSpan{v};
            return true;
        }
        case NrbfPrimitiveType::DateTime: {
            // The eight bytes are already consumed when the ticks are checked, so the saved start
            // makes the error point at the value itself.
            const std::size_t start = _pos;
            std::uint64_t raw = 0;
            if (!Read(raw, what)) return false;
            const NrbfDateTime v = NrbfDateTime::FromRaw(raw);
            if (!v.IsValid()) {
                return FailAt(start, NrbfErrorCode::BadValue,
                              std::string(what) + ": DateTime ticks " + std::to_string(v.ticks) +
                                  " above 9999-12-31");
            }
            out = v;
            return true;
        }
        default:
            return Fail(NrbfErrorCode::BadType, std::string(what) + ": primitive type " +
                                                    std::to_string(static_cast<int>(type)) +
                                                    " cannot hold a value");
    }
}

}  // namespace dusk::nrbf
