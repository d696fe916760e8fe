/*
 * Pairs a layout of member names and types with this object's own values, matched by index. Typed
 * getters look a member up through Find and let the value convert itself, while the typed Add
 * methods choose a member type and funnel into Add. Several objects may share one layout, so Add
 * obtains a private copy through MutableLayout before extending it. The list methods build on the
 * getters to view the used part of a stored generic List.
 */
#include "engine/serialization/NrbfClass.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/serialization/NrbfArray.h"

namespace dusk {

namespace {

// The name carries its type argument in double brackets, so matching stops before it and lists of
// any item type qualify.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

}  // namespace

// Order counts: the same members in another sequence compare unequal. The class and library names
// are not compared.
bool NrbfClassLayout::HasSameMembers(const NrbfClassLayout& other) const {
    return memberNames == other.memberNames && memberTypes == other.memberTypes;
}

// Starts with no members and as the layout's only owner, so the first Add needs no copy unless the
// layout has been shared meanwhile.
NrbfClass::NrbfClass(std::string name, std::string libraryName) {
    auto layout = std::make_shared<NrbfClassLayout>();
    layout->name = std::move(name);
    layout->libraryName = std::move(libraryName);
    _layout = std::move(layout);
}

// Every member starts with a default-constructed value, to be filled in afterwards. The _values
// initializer reads _layout after the parameter was moved into it, so _layout must stay declared
// before _values in the class.
NrbfClass::NrbfClass(std::shared_ptr<const NrbfClassLayout> layout)
    : _layout(std::move(layout)), _values(_layout->memberNames.size()) {
    assert(_layout->memberNames.size() == _layout->memberTypes.size());
}

void NrbfClass::SetOrigin(std::int32_t objectId, NrbfRecordType record) {
    _objectId = objectId;
    _record = record;
}

// A linear scan in declaration order; with duplicate names the first one wins. Null means that
// there is no such member, whereas a member holding null gives a valid pointer. The pointer refers
// into _values, so do not keep it across an Add, which may move the elements.
const NrbfValue* NrbfClass::Find(std::string_view name) const {
    const auto& names = _layout->memberNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return &_values[i];
    }
    return nullptr;
}

NrbfValue* NrbfClass::Find(std::string_view name) {
    // Casting const away is legitimate because this overload runs only on a non-const object.
    return const_cast<NrbfValue*>(std::as_const(*this).Find(name));
}

// The fallback serves a missing member and is also handed to AsBoolean, which decides what to do
// with a value of another kind. The numeric, Char, date, time span and enum getters follow the
// same pattern.
bool NrbfClass::GetBoolean(std::string_view name, bool fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsBoolean(fallback) : fallback;
}

std::uint8_t NrbfClass::GetByte(std::string_view name, std::uint8_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsByte(fallback) : fallback;
}

std::int8_t NrbfClass::GetSByte(std::string_view name, std::int8_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsSByte(fallback) : fallback;
}

std::int16_t NrbfClass::GetInt16(std::string_view name, std::int16_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsInt16(fallback) : fallback;
}

std::uint16_t NrbfClass::GetUInt16(std::string_view name, std::uint16_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsUInt16(fallback) : fallback;
}

std::int32_t NrbfClass::GetInt32(std::string_view name, std::int32_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsInt32(fallback) : fallback;
}

std::uint32_t NrbfClass::GetUInt32(std::string_view name, std::uint32_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsUInt32(fallback) : fallback;
}

std::int64_t NrbfClass::GetInt64(std::string_view name, std::int64_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsInt64(fallback) : fallback;
}

std::uint64_t NrbfClass::GetUInt64(std::string_view name, std::uint64_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsUInt64(fallback) : fallback;
}

float NrbfClass::GetSingle(std::string_view name, float fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsSingle(fallback) : fallback;
}

double NrbfClass::GetDouble(std::string_view name, double fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsDouble(fallback) : fallback;
}

NrbfChar NrbfClass::GetChar(std::string_view name, NrbfChar fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsChar(fallback) : fallback;
}

NrbfDateTime NrbfClass::GetDateTime(std::string_view name, NrbfDateTime fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsDateTime(fallback) : fallback;
}

NrbfTimeSpan NrbfClass::GetTimeSpan(std::string_view name, NrbfTimeSpan fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsTimeSpan(fallback) : fallback;
}

// The text accessor returns a pointer instead of taking a fallback, so a missing member and a null
// pointer are merged here. The result is a copy, independent of the object.
std::string NrbfClass::GetDecimalText(std::string_view name, std::string_view fallback) const {
    const NrbfValue* v = Find(name);
    const std::string* text = v ? v->AsDecimalText() : nullptr;
    return text ? *text : std::string(fallback);
}

std::string NrbfClass::GetString(std::string_view name, std::string_view fallback) const {
    const NrbfValue* v = Find(name);
    const std::string* text = v ? v->AsString() : nullptr;
    return text ? *text : std::string(fallback);
}

// A missing member and one without a string both give nullopt; use Find to tell them apart.
std::optional<std::string> NrbfClass::GetOptionalString(std::string_view name) const {
    const NrbfValue* v = Find(name);
    const std::string* text = v ? v->AsString() : nullptr;
    if (!text) return std::nullopt;
    return *text;
}

std::int64_t NrbfClass::GetEnum(std::string_view name, std::int64_t fallback) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsEnum(fallback) : fallback;
}

const NrbfClass* NrbfClass::GetClass(std::string_view name) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsClass() : nullptr;
}

NrbfClass* NrbfClass::GetClass(std::string_view name) {
    NrbfValue* v = Find(name);
    return v ? v->AsClass() : nullptr;
}

const NrbfArray* NrbfClass::GetArray(std::string_view name) const {
    const NrbfValue* v = Find(name);
    return v ? v->AsArray() : nullptr;
}

// The span views the list's own storage without copying, so it is valid only while that storage
// stays unchanged. A missing member, a non-list and an empty list all give an empty span.
std::span<const NrbfValue> NrbfClass::GetListItems(std::string_view name) const {
    const NrbfClass* list = GetClass(name);
    return list ? list->ListItems() : std::span<const NrbfValue>();
}

// The name alone is not enough: both fields that ListItems relies on must be present with usable
// kinds. A null _items is accepted and reads as an empty list, but _size must be exactly an Int32.
bool NrbfClass::IsList() const {
    if (!Name().starts_with(kListPrefix)) return false;
    const NrbfValue* items = Find("_items");
    const NrbfValue* size = Find("_size");
    return items && (items->IsArray() || items->IsNull()) && size &&
           size->Kind() == NrbfValueKind::Int32;
}

std::span<const NrbfValue> NrbfClass::ListItems() const {
    if (!IsList()) return {};
    const NrbfArray* items = GetArray("_items");
    if (!items) return {};
    const std::int32_t size = GetInt32("_size");
    // The backing array can be longer than the list, so _size limits the view: size 3 over 4 items
    // gives 3. A size of 9 over 4 items is cut to 4, which keeps first() within bounds. Negative
    // sizes are handled before the cast, which would turn them into huge counts.
    const std::size_t count =
        size <= 0 ? 0 : std::min(static_cast<std::size_t>(size), items->Size());
    return items->Items().first(count);
}

NrbfClassLayout& NrbfClass::MutableLayout() {
    // Instances read through ClassWithId share their layout; building one must not change
    // the others.
    if (_layout.use_count() > 1) _layout = std::make_shared<NrbfClassLayout>(*_layout);
    // Removing const relies on the layout object having been created non-const, as the make_shared
    // calls in this code do.
    return const_cast<NrbfClassLayout&>(*_layout);
}

// Names, types and values grow together, which keeps index i meaning the same member in all three.
// Neither duplicate names nor a value that disagrees with its type are detected here;
// NrbfByteSink::Primitive refuses a mismatched primitive when it is written.
NrbfClass& NrbfClass::Add(std::string name, NrbfMemberType type, NrbfValue value) {
    NrbfClassLayout& layout = MutableLayout();
    layout.memberNames.push_back(std::move(name));
    layout.memberTypes.push_back(std::move(type));
    _values.push_back(std::move(value));
    return *this;
}

// In these typed methods the C++ parameter type fixes the kind of the stored value, so it agrees
// with the declared member type. Calling Add directly leaves that agreement to the caller.
NrbfClass& NrbfClass::AddBoolean(std::string name, bool value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Boolean), value);
}

NrbfClass& NrbfClass::AddByte(std::string name, std::uint8_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Byte), value);
}

NrbfClass& NrbfClass::AddSByte(std::string name, std::int8_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::SByte), value);
}

NrbfClass& NrbfClass::AddInt16(std::string name, std::int16_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Int16), value);
}

NrbfClass& NrbfClass::AddUInt16(std::string name, std::uint16_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::UInt16), value);
}

NrbfClass& NrbfClass::AddInt32(std::string name, std::int32_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Int32), value);
}

NrbfClass& NrbfClass::AddUInt32(std::string name, std::uint32_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::UInt32), value);
}

NrbfClass& NrbfClass::AddInt64(std::string name, std::int64_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Int64), value);
}

NrbfClass& NrbfClass::AddUInt64(std::string name, std::uint64_t value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::UInt64), value);
}

NrbfClass& NrbfClass::AddSingle(std::string name, float value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Single), value);
}

NrbfClass& NrbfClass::AddDouble(std::string name, double value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Double), value);
}

NrbfClass& NrbfClass::AddChar(std::string name, NrbfChar value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Char), value);
}

NrbfClass& NrbfClass::AddDecimal(std::string name, NrbfDecimal value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::Decimal),
               NrbfValue(value));
}

NrbfClass& NrbfClass::AddDateTime(std::string name, NrbfDateTime value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::DateTime), value);
}

NrbfClass& NrbfClass::AddTimeSpan(std::string name, NrbfTimeSpan value) {
    return Add(std::move(name), NrbfMemberType::Primitive(NrbfPrimitiveType::TimeSpan), value);
}

// Takes an NrbfValue rather than a std::string so that a null string can be stored. The kind is
// checked only by the assert, which disappears when NDEBUG is defined.
NrbfClass& NrbfClass::AddString(std::string name, NrbfValue value) {
    assert(value.IsString() || value.IsNull());
    return Add(std::move(name), NrbfMemberType::String(), std::move(value));
}

// The declared type is taken from the object's own class. For a member declared with a different
// type than its value's class, call Add with an explicit type.
NrbfClass& NrbfClass::AddObject(std::string name, NrbfClass& value) {
    NrbfMemberType type = value.IsSystemClass()
                              ? NrbfMemberType::SystemClass(value.Name())
                              : NrbfMemberType::Class(value.Name(), value.LibraryName());
    return Add(std::move(name), std::move(type), NrbfValue(value));
}

// The item type and rank are captured at this moment, so call SetShape first. For example, a
// rectangular array with lengths {2, 3} declares a rank-2 member, but one shaped only afterwards
// would have been declared with rank 1.
NrbfClass& NrbfClass::AddArray(std::string name, NrbfArray& value) {
    return Add(std::move(name),
               NrbfMemberType::ArrayOf(value.ItemType(), static_cast<int>(value.Rank())),
               NrbfValue(value));
}

// A null value says nothing about its member, so the caller has to supply the declared type.
NrbfClass& NrbfClass::AddNull(std::string name, NrbfMemberType type) {
    return Add(std::move(name), std::move(type), NrbfValue());
}

// Replaces the value of an existing member and never creates one. The layout is not touched, so it
// can stay shared with other objects, and the declared type remains as it was even if the new
// value is of another kind.
bool NrbfClass::Set(std::string_view name, NrbfValue value) {
    NrbfValue* slot = Find(name);
    if (!slot) return false;
    *slot = std::move(value);
    return true;
}

}  // namespace dusk
