#pragma once
// The enumerations of MS-NRBF with the codes the published format gives them.
// Standard library only.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dusk {

/// First byte of every record (RecordTypeEnumeration).
enum class NrbfRecordType : std::uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// How a member or array item is encoded (BinaryTypeEnumeration).
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// Primitive types (PrimitiveTypeEnumeration). Code 4 is unused; Null and String occur only
/// in method-call records and are never a member or item type.
enum class NrbfPrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// Shape of a BinaryArray record (BinaryArrayTypeEnumeration).
enum class NrbfArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

/// "ClassWithMembersAndTypes", ...; "Unknown" for a code the format does not define.
std::string_view NrbfRecordTypeName(NrbfRecordType type);
/// "Primitive", "String", ...
std::string_view NrbfBinaryTypeName(NrbfBinaryType type);
/// The .NET short name: "Boolean", "Int32", "DateTime", ...
std::string_view NrbfPrimitiveTypeName(NrbfPrimitiveType type);

/// True for the primitive codes a member, an array item or MemberPrimitiveTyped may carry
/// (1-16 without 4).
constexpr bool IsNrbfValuePrimitive(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

/// True for the record codes the format defines (0-17, 21, 22).
constexpr bool IsNrbfRecordType(std::uint8_t code) {
    return code <= 17 || code == 21 || code == 22;
}

/// True for the BinaryArray shapes that carry lower bounds.
constexpr bool NrbfShapeHasLowerBounds(NrbfArrayShape shape) {
    return shape == NrbfArrayShape::SingleOffset || shape == NrbfArrayShape::JaggedOffset ||
           shape == NrbfArrayShape::RectangularOffset;
}

/// Bytes a bare value of `type` takes at least on the wire (Char 1-4, Decimal a string).
constexpr std::size_t NrbfPrimitiveMinSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        default:
            return 1;
    }
}

}  // namespace dusk
