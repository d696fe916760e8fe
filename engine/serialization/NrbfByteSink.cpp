/*
 * Encodes strings and primitive values into a growing byte vector, the counterpart of
 * NrbfByteCursor. Primitive checks that the value matches the declared type, then appends it
 * through U8, Put or String. Checks come before appending, so a refused value adds no bytes.
 */
#include "engine/serialization/NrbfByteSink.h"

#include "engine/serialization/NrbfUtf8.h"

namespace dusk::nrbf {

bool NrbfByteSink::String(std::string_view text) {
    const std::string clean = SanitizeUtf8(text);
    // The size is tested after sanitizing, because replacing bad bytes with the three-byte U+FFFD
    // can lengthen the text.
    if (clean.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    auto length = static_cast<std::uint32_t>(clean.size());
    // Writes seven bits at a time, lowest first, setting the top bit while more follow: 300
    // becomes AC 02. The loop body runs at least once, so an empty string still gets its single
    // zero length byte.
    do {
        auto b = static_cast<std::uint8_t>(length & 0x7F);
        length >>= 7;
        if (length != 0) b |= 0x80;
        U8(b);
    } while (length != 0);
    _bytes.insert(_bytes.end(), clean.begin(), clean.end());
    return true;
}

bool NrbfByteSink::Primitive(NrbfPrimitiveType type, const NrbfValue& value, std::string& problem) {
    // There is no numeric conversion: an Int32 value is refused for an Int64 member even though it
    // would fit. Past this point the As... calls below ask for the kind the value really holds, so
    // they need no fallback.
    if (value.PrimitiveType() != type) {
        problem = "a " + std::string(NrbfPrimitiveTypeName(type)) + " cannot hold " +
                  (value.IsNull() ? std::string("null")
                   : value.IsPrimitive()
                       ? "a " + std::string(NrbfPrimitiveTypeName(value.PrimitiveType()))
                       : std::string("an object or string"));
        return false;
    }
    switch (type) {
        case NrbfPrimitiveType::Boolean:
            U8(value.AsBoolean() ? 1 : 0);
            return true;
        case NrbfPrimitiveType::Byte:
            U8(value.AsByte());
            return true;
        case NrbfPrimitiveType::SByte:
            Put(value.AsSByte());
            return true;
        case NrbfPrimitiveType::Char: {
            std::string utf8;
            // Encoding into a temporary keeps the output unchanged if the code point is refused.
            // The bytes go out without a length prefix, as ReadChar expects.
            if (!AppendUtf8(utf8, value.AsChar().codePoint)) {
                problem = "Char U+" + std::to_string(value.AsChar().codePoint) +
                          " is not a Unicode scalar value";
                return false;
            }
            _bytes.insert(_bytes.end(), utf8.begin(), utf8.end());
            return true;
        }
        case NrbfPrimitiveType::Decimal: {
            // The pointer can be dereferenced because the type check above has established that
            // the value is a Decimal.
            const std::string& text = *value.AsDecimalText();
            if (!NrbfDecimal::IsValidText(text)) {
                problem = "\"" + text + "\" is not decimal text";
                return false;
            }
            return String(text);
        }
        case NrbfPrimitiveType::Double:
            Put(value.AsDouble());
            return true;
        case NrbfPrimitiveType::Single:
            Put(value.AsSingle());
            return true;
        case NrbfPrimitiveType::Int16:
            Put(value.AsInt16());
            return true;
        case NrbfPrimitiveType::UInt16:
            Put(value.AsUInt16());
            return true;
        case NrbfPrimitiveType::Int32:
            Put(value.AsInt32());
            return true;
        case NrbfPrimitiveType::UInt32:
            Put(value.AsUInt32());
            return true;
        case NrbfPrimitiveType::Int64:
            Put(value.AsInt64());
            return true;
        case NrbfPrimitiveType::UInt64:
            Put(value.AsUInt64());
            return true;
        case NrbfPrimitiveType::TimeSpan:
            Put(value.AsTimeSpan().ticks);
            return true;
        case NrbfPrimitiveType::DateTime: {
            const NrbfDateTime time = value.AsDateTime();
            // This is the same IsValid test that the cursor applies when reading, done before the
            // value is packed into its raw form.
            if (!time.IsValid()) {
                problem = "DateTime ticks " + std::to_string(time.ticks) + " out of range";
                return false;
            }
            Put(time.ToRaw());
            return true;
        }
        default:
            problem =
                "primitive type " + std::to_string(static_cast<int>(type)) + " cannot hold a value";
            return false;
    }
}

}  // namespace dusk::nrbf
