/*
 * Builds declared types from their parts and turns them back into names. Each factory starts from
 * a default Object type and sets just the fields its kind uses; the rest keep their defaults, so
 * equality does not trip over leftovers. ArrayOf and ListOf ask the item type for its name, so
 * nested types are named from the inside out. TypeName feeds AssemblyQualifiedName, which feeds
 * ListTypeName, while Describe stands apart and serves messages.
 */
#include "engine/serialization/NrbfMemberType.h"

#include <utility>

namespace dusk {

NrbfMemberType NrbfMemberType::Primitive(NrbfPrimitiveType type) {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::Primitive;
    t._primitive = type;
    return t;
}

NrbfMemberType NrbfMemberType::String() {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::String;
    return t;
}

NrbfMemberType NrbfMemberType::Object() {
    return NrbfMemberType();
}

// The library stays empty, which AssemblyQualifiedName reads as the System library.
NrbfMemberType NrbfMemberType::SystemClass(std::string className) {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::SystemClass;
    t._className = std::move(className);
    return t;
}

NrbfMemberType NrbfMemberType::Class(std::string className, std::string libraryName) {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::Class;
    t._className = std::move(className);
    t._libraryName = std::move(libraryName);
    return t;
}

NrbfMemberType NrbfMemberType::ObjectArray() {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::ObjectArray;
    return t;
}

NrbfMemberType NrbfMemberType::StringArray() {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::StringArray;
    return t;
}

NrbfMemberType NrbfMemberType::PrimitiveArray(NrbfPrimitiveType itemType) {
    NrbfMemberType t;
    t._binaryType = NrbfBinaryType::PrimitiveArray;
    t._primitive = itemType;
    return t;
}

NrbfMemberType NrbfMemberType::ArrayOf(const NrbfMemberType& itemType, int rank) {
    // A rank below 1 is handled as 1. Items that are arrays or classes have no array kind of their
    // own and go on to the naming below, as does any higher rank: Int32 with rank 2 becomes
    // SystemClass "System.Int32[,]", and an Int32[] item with rank 1 becomes "System.Int32[][]".
    if (rank <= 1) {
        switch (itemType.BinaryType()) {
            case NrbfBinaryType::Primitive:
                return PrimitiveArray(itemType.PrimitiveType());
            case NrbfBinaryType::String:
                return StringArray();
            case NrbfBinaryType::Object:
                return ObjectArray();
            default:
                break;
        }
    }
    // One comma fewer than the rank: rank 3 gives "[,,]".
    std::string suffix = "[";
    for (int i = 1; i < rank; ++i) suffix += ',';
    suffix += ']';
    std::string name = itemType.TypeName() + suffix;
    // An array of a user class belongs to the library of its item, so that name must be carried
    // over.
    if (itemType.BinaryType() == NrbfBinaryType::Class) {
        return Class(std::move(name), itemType.LibraryName());
    }
    return SystemClass(std::move(name));
}

NrbfMemberType NrbfMemberType::ListOf(const NrbfMemberType& itemType) {
    return SystemClass(ListTypeName(itemType));
}

std::string NrbfMemberType::ListTypeName(const NrbfMemberType& itemType) {
    // The inner brackets enclose one qualified name, whose own commas would otherwise read as
    // separators between type arguments. A user class keeps its library inside this name, which is
    // why ListOf can return a SystemClass.
    return "System.Collections.Generic.List`1[[" + itemType.AssemblyQualifiedName() + "]]";
}

bool NrbfMemberType::IsArrayType() const {
    switch (_binaryType) {
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
        case NrbfBinaryType::PrimitiveArray:
            return true;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            // A generic name such as List`1[[...]] ends in ']' too, so "[[" rules it out.
            // "System.Int32[][]" still passes, as its brackets close before the next pair opens.
            return !_className.empty() && _className.back() == ']' &&
                   _className.find("[[") == std::string::npos;
        default:
            return false;
    }
}

std::string NrbfMemberType::TypeName() const {
    switch (_binaryType) {
        case NrbfBinaryType::Primitive:
            return "System." + std::string(NrbfPrimitiveTypeName(_primitive));
        case NrbfBinaryType::String:
            return "System.String";
        case NrbfBinaryType::Object:
            return "System.Object";
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            return _className;
        case NrbfBinaryType::ObjectArray:
            return "System.Object[]";
        case NrbfBinaryType::StringArray:
            return "System.String[]";
        case NrbfBinaryType::PrimitiveArray:
            return "System." + std::string(NrbfPrimitiveTypeName(_primitive)) + "[]";
    }
    // Reached just for a value outside the enumerators listed above.
    return {};
}

std::string NrbfMemberType::AssemblyQualifiedName() const {
    const std::string_view library =
        _libraryName.empty() ? kNrbfSystemLibrary : std::string_view(_libraryName);
    return TypeName() + ", " + std::string(library);
}

std::string NrbfMemberType::Describe() const {
    switch (_binaryType) {
        case NrbfBinaryType::Primitive:
            return std::string(NrbfPrimitiveTypeName(_primitive));
        case NrbfBinaryType::PrimitiveArray:
            return std::string(NrbfPrimitiveTypeName(_primitive)) + "[]";
        case NrbfBinaryType::SystemClass:
            return "SystemClass " + _className;
        case NrbfBinaryType::Class:
            return "Class " + _className + " (" + _libraryName + ")";
        // String, Object and their array kinds carry no further info, so the kind's name is
        // enough.
        default:
            return std::string(NrbfBinaryTypeName(_binaryType));
    }
}

}  // namespace dusk
