#pragma once
// A class instance of an NRBF graph: class name, library, and ordered members, each with a
// name, a declared type and a value. Instances read through ClassWithId share one layout
// (names and types) with the record they reuse; adding a member copies it first.
// Build instances through NrbfGraph::NewClass, which owns them.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfMemberType.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk {

class NrbfArray;

/// What a class record describes besides the values: shared by instances of one record.
struct NrbfClassLayout {
    /// Full type name: "Camp", "Ns.Camp", "Outer+Inner",
    /// "System.Collections.Generic.List`1[[...]]".
    std::string name;
    /// The assembly display name; empty for the System library (mscorlib).
    std::string libraryName;
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;

    /// True when member names and types agree (the writer then reuses the metadata).
    bool HasSameMembers(const NrbfClassLayout& other) const;
};

class NrbfClass {
public:
    /// A class with no members yet; an empty `libraryName` makes it a System class.
    explicit NrbfClass(std::string name, std::string libraryName = {});
    /// An instance of a layout the reader built; values start as nulls.
    explicit NrbfClass(std::shared_ptr<const NrbfClassLayout> layout);

    const std::string& Name() const { return _layout->name; }
    const std::string& LibraryName() const { return _layout->libraryName; }
    bool IsSystemClass() const { return _layout->libraryName.empty(); }
    const NrbfClassLayout& Layout() const { return *_layout; }
    const std::shared_ptr<const NrbfClassLayout>& SharedLayout() const { return _layout; }

    /// True for values written in place where they are used, with a negative id and never
    /// referenced: enums and structs held by typed members. The reader sets it for every
    /// record it finds in a value position; NrbfGraph::NewEnum sets it.
    bool IsInlineValue() const { return _isInlineValue; }
    void SetInlineValue(bool isInline) { _isInlineValue = isInline; }

    /// Object id and record type as read from a stream (0 and ClassWithMembersAndTypes when
    /// built); the writer assigns its own ids.
    std::int32_t ObjectId() const { return _objectId; }
    NrbfRecordType Record() const { return _record; }
    void SetOrigin(std::int32_t objectId, NrbfRecordType record);

    std::size_t MemberCount() const { return _values.size(); }
    const std::string& MemberName(std::size_t index) const { return _layout->memberNames[index]; }
    const NrbfMemberType& MemberType(std::size_t index) const {
        return _layout->memberTypes[index];
    }
    const NrbfValue& MemberValue(std::size_t index) const { return _values[index]; }
    NrbfValue& MemberValue(std::size_t index) { return _values[index]; }

    /// The value of the first member called `name`, or nullptr when there is none.
    const NrbfValue* Find(std::string_view name) const;
    NrbfValue* Find(std::string_view name);
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

    // Typed reads by member name: the value when the member exists and holds exactly that
    // kind, else `fallback` (a missing member, a null, another type).
    bool GetBoolean(std::string_view name, bool fallback = false) const;
    std::uint8_t GetByte(std::string_view name, std::uint8_t fallback = 0) const;
    std::int8_t GetSByte(std::string_view name, std::int8_t fallback = 0) const;
    std::int16_t GetInt16(std::string_view name, std::int16_t fallback = 0) const;
    std::uint16_t GetUInt16(std::string_view name, std::uint16_t fallback = 0) const;
    std::int32_t GetInt32(std::string_view name, std::int32_t fallback = 0) const;
    std::uint32_t GetUInt32(std::string_view name, std::uint32_t fallback = 0) const;
    std::int64_t GetInt64(std::string_view name, std::int64_t fallback = 0) const;
    std::uint64_t GetUInt64(std::string_view name, std::uint64_t fallback = 0) const;
    float GetSingle(std::string_view name, float fallback = 0.0f) const;
    double GetDouble(std::string_view name, double fallback = 0.0) const;
    NrbfChar GetChar(std::string_view name, NrbfChar fallback = {}) const;
    NrbfDateTime GetDateTime(std::string_view name, NrbfDateTime fallback = {}) const;
    NrbfTimeSpan GetTimeSpan(std::string_view name, NrbfTimeSpan fallback = {}) const;
    std::string GetDecimalText(std::string_view name, std::string_view fallback = "0") const;
    std::string GetString(std::string_view name, std::string_view fallback = {}) const;
    /// The text, or nullopt when the member is missing, null or not a string.
    std::optional<std::string> GetOptionalString(std::string_view name) const;
    /// The integer `value__` of an enum member (any integer underlying type).
    std::int64_t GetEnum(std::string_view name, std::int64_t fallback = 0) const;
    const NrbfClass* GetClass(std::string_view name) const;
    NrbfClass* GetClass(std::string_view name);
    const NrbfArray* GetArray(std::string_view name) const;
    /// The elements of a List member; empty when missing, null or not a list.
    std::span<const NrbfValue> GetListItems(std::string_view name) const;

    /// True for a System.Collections.Generic.List`1 with `_items` and `_size`.
    bool IsList() const;
    /// This list's elements, `_items[0, _size)`; empty when this is not a list.
    std::span<const NrbfValue> ListItems() const;

    // Building: members are appended in declaration order (the order they are written).
    // Each returns *this so that calls chain.
    NrbfClass& Add(std::string name, NrbfMemberType type, NrbfValue value);
    NrbfClass& AddBoolean(std::string name, bool value);
    NrbfClass& AddByte(std::string name, std::uint8_t value);
    NrbfClass& AddSByte(std::string name, std::int8_t value);
    NrbfClass& AddInt16(std::string name, std::int16_t value);
    NrbfClass& AddUInt16(std::string name, std::uint16_t value);
    NrbfClass& AddInt32(std::string name, std::int32_t value);
    NrbfClass& AddUInt32(std::string name, std::uint32_t value);
    NrbfClass& AddInt64(std::string name, std::int64_t value);
    NrbfClass& AddUInt64(std::string name, std::uint64_t value);
    NrbfClass& AddSingle(std::string name, float value);
    NrbfClass& AddDouble(std::string name, double value);
    NrbfClass& AddChar(std::string name, NrbfChar value);
    NrbfClass& AddDecimal(std::string name, NrbfDecimal value);
    NrbfClass& AddDateTime(std::string name, NrbfDateTime value);
    NrbfClass& AddTimeSpan(std::string name, NrbfTimeSpan value);
    /// A String member. Text (const char*, std::string, std::string_view) makes a new string
    /// instance; a string value shares its instance (written once, then referenced); nullptr,
    /// std::nullopt or an empty optional make a null.
    NrbfClass& AddString(std::string name, NrbfValue value);
    /// A member holding `value`, declared as its class: Class (user library) or SystemClass.
    /// An inline value (an enum) is written in place, any other instance by reference.
    NrbfClass& AddObject(std::string name, NrbfClass& value);
    /// A member holding `value`, declared as NrbfMemberType::ArrayOf its item type.
    NrbfClass& AddArray(std::string name, NrbfArray& value);
    /// A null member of the given declared type (e.g. NrbfMemberType::ListOf(...)).
    NrbfClass& AddNull(std::string name, NrbfMemberType type);

    /// Replaces the value of the member `name`, keeping its declared type; false if missing.
    bool Set(std::string_view name, NrbfValue value);

private:
    NrbfClassLayout& MutableLayout();

    std::shared_ptr<const NrbfClassLayout> _layout;
    std::vector<NrbfValue> _values;
    std::int32_t _objectId = 0;
    NrbfRecordType _record = NrbfRecordType::ClassWithMembersAndTypes;
    bool _isInlineValue = false;
};

}  // namespace dusk
