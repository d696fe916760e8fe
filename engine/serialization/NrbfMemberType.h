#pragma once
// The declared type of a class member or of an array's items: a BinaryType plus its
// additional info (primitive code, class name, library). Libraries are named, not numbered:
// the reader turns the stream's library ids into names and the writer numbers them again.
#include <string>
#include <string_view>

#include "engine/serialization/NrbfEnums.h"

namespace dusk {

/// The library .NET names for the System types, also when .NET Core writes the stream.
inline constexpr std::string_view kNrbfSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

class NrbfMemberType {
public:
    /// Object: any value record (boxed primitives, strings, objects, nulls).
    NrbfMemberType() = default;

    static NrbfMemberType Primitive(NrbfPrimitiveType type);
    static NrbfMemberType String();
    static NrbfMemberType Object();
    /// A class of the System library, e.g. a List`1 or System.DayOfWeek.
    static NrbfMemberType SystemClass(std::string className);
    /// A class of a user library (`libraryName` is the assembly display name), or an array of
    /// one (`className` then ends in "[]").
    static NrbfMemberType Class(std::string className, std::string libraryName);
    static NrbfMemberType ObjectArray();
    static NrbfMemberType StringArray();
    static NrbfMemberType PrimitiveArray(NrbfPrimitiveType itemType);

    /// The type of a member holding an array of `itemType` items, as .NET declares it:
    /// PrimitiveArray / StringArray / ObjectArray for rank 1, else Class or SystemClass
    /// named "<item>[]" ("[,]" for rank 2, ...).
    static NrbfMemberType ArrayOf(const NrbfMemberType& itemType, int rank = 1);
    /// The type of a member holding a System.Collections.Generic.List of `itemType`.
    static NrbfMemberType ListOf(const NrbfMemberType& itemType);
    /// "System.Collections.Generic.List`1[[<item type>, <item library>]]".
    static std::string ListTypeName(const NrbfMemberType& itemType);

    NrbfBinaryType BinaryType() const { return _binaryType; }
    /// The primitive of Primitive and PrimitiveArray types; Null for the others.
    NrbfPrimitiveType PrimitiveType() const { return _primitive; }
    /// The class name of SystemClass and Class types; empty for the others.
    const std::string& ClassName() const { return _className; }
    /// The library of Class types; empty (the System library) for the others.
    const std::string& LibraryName() const { return _libraryName; }

    bool IsPrimitive() const { return _binaryType == NrbfBinaryType::Primitive; }
    /// True for the three array types and for class names ending in "]" (C[], C[,]).
    bool IsArrayType() const;

    /// The .NET full type name: "System.Int32", "System.String", "System.Object", the class
    /// name, "System.Int32[]", "System.String[]", "System.Object[]".
    std::string TypeName() const;
    /// TypeName() followed by ", " and its library (kNrbfSystemLibrary for System types).
    std::string AssemblyQualifiedName() const;
    /// Short description for messages and tests: "Int32", "String", "Int32[]",
    /// "SystemClass <name>", "Class <name> (<library>)", ...
    std::string Describe() const;

    bool operator==(const NrbfMemberType&) const = default;

private:
    NrbfBinaryType _binaryType = NrbfBinaryType::Object;
    NrbfPrimitiveType _primitive = NrbfPrimitiveType::Null;
    std::string _className;
    std::string _libraryName;
};

}  // namespace dusk
