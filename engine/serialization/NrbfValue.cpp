/*
 * Builds, reads and compares values held in a variant whose index is the kind. Reads test the held
 * alternative and answer with a fallback or nullptr on a mismatch, so callers need no kind check
 * first. Text sits behind shared pointers, while classes and arrays are plain pointers into their
 * graph. AsDateTime, AsEnum and ListItems go one step further and look inside a class instance.
 */
#include "engine/serialization/NrbfValue.h"

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfClass.h"

namespace dusk {

// The decimal's text gets its own wrapper type, distinct from Text, so the variant can tell a
// Decimal from a String although both hold a shared string.
NrbfValue::NrbfValue(const NrbfDecimal& v)
    : _storage(DecimalText{std::make_shared<const std::string>(v.text)}) {}

NrbfValue::NrbfValue(std::string text)
    : _storage(Text{std::make_shared<const std::string>(std::move(text))}) {}

NrbfValue::NrbfValue(std::string_view text) : NrbfValue(std::string(text)) {}

// A null `const char*` becomes an empty string value, not Null; a literal nullptr picks the
// nullptr_t constructor and does give Null.
NrbfValue::NrbfValue(const char* text) : NrbfValue(text ? std::string(text) : std::string()) {}

// The storage starts out as monostate, so an empty optional needs no branch to end up Null.
NrbfValue::NrbfValue(const std::optional<std::string>& text) {
    if (text) *this = NrbfValue(*text);
}

// The exact C++ type of each argument selects the constructor and with it the kind: 0.0 makes a
// Double, 0.0f a Single. A type without a case yields Null.
NrbfValue NrbfValue::ZeroOf(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
            return NrbfValue(false);
        case NrbfPrimitiveType::Byte:
            return NrbfValue(std::uint8_t{0});
        case NrbfPrimitiveType::Char:
            return NrbfValue(NrbfChar{});
        case NrbfPrimitiveType::Decimal:
            return NrbfValue(NrbfDecimal{});
        case NrbfPrimitiveType::Double:
            return NrbfValue(0.0);
        case NrbfPrimitiveType::Int16:
            return NrbfValue(std::int16_t{0});
        case NrbfPrimitiveType::Int32:
            return NrbfValue(std::int32_t{0});
        case NrbfPrimitiveType::Int64:
            return NrbfValue(std::int64_t{0});
        case NrbfPrimitiveType::SByte:
            return NrbfValue(std::int8_t{0});
        case NrbfPrimitiveType::Single:
            return NrbfValue(0.0f);
        case NrbfPrimitiveType::TimeSpan:
            return NrbfValue(NrbfTimeSpan{});
        case NrbfPrimitiveType::DateTime:
            return NrbfValue(NrbfDateTime{});
        case NrbfPrimitiveType::UInt16:
            return NrbfValue(std::uint16_t{0});
        case NrbfPrimitiveType::UInt32:
            return NrbfValue(std::uint32_t{0});
        case NrbfPrimitiveType::UInt64:
            return NrbfValue(std::uint64_t{0});
        default:
            return NrbfValue();
    }
}

// Strings, classes and arrays also map to Null in PrimitiveType, so they count as non-primitive
// here.
bool NrbfValue::IsPrimitive() const {
    return PrimitiveType() != NrbfPrimitiveType::Null;
}

// Maps case by case instead of casting, because NrbfValueKind is numbered by the order of the
// variant. A new primitive kind needs a case here, or it reports Null and IsPrimitive turns false.
NrbfPrimitiveType NrbfValue::PrimitiveType() const {
    switch (Kind()) {
        case NrbfValueKind::Boolean:
            return NrbfPrimitiveType::Boolean;
        case NrbfValueKind::Byte:
            return NrbfPrimitiveType::Byte;
        case NrbfValueKind::Char:
            return NrbfPrimitiveType::Char;
        case NrbfValueKind::Decimal:
            return NrbfPrimitiveType::Decimal;
        case NrbfValueKind::Double:
            return NrbfPrimitiveType::Double;
        case NrbfValueKind::Int16:
            return NrbfPrimitiveType::Int16;
        case NrbfValueKind::Int32:
            return NrbfPrimitiveType::Int32;
        case NrbfValueKind::Int64:
            return NrbfPrimitiveType::Int64;
        case NrbfValueKind::SByte:
            return NrbfPrimitiveType::SByte;
        case NrbfValueKind::Single:
            return NrbfPrimitiveType::Single;
        case NrbfValueKind::TimeSpan:
            return NrbfPrimitiveType::TimeSpan;
        case NrbfValueKind::DateTime:
            return NrbfPrimitiveType::DateTime;
        case NrbfValueKind::UInt16:
            return NrbfPrimitiveType::UInt16;
        case NrbfValueKind::UInt32:
            return NrbfPrimitiveType::UInt32;
        case NrbfValueKind::UInt64:
            return NrbfPrimitiveType::UInt64;
        default:
            return NrbfPrimitiveType::Null;
    }
}

NrbfDateTime NrbfValue::AsDateTime(NrbfDateTime fallback) const {
    if (const auto* v = std::get_if<NrbfDateTime>(&_storage)) return *v;
    // A DateTime boxed in an object member or standing as the root is a System.DateTime
    // class whose dateData holds the raw wire value.
    const NrbfClass* boxed = AsClass();
    if (boxed && boxed->Name() == "System.DateTime") {
        // dateData is tried first and must be exactly UInt64; with any other kind the search moves
        // on to ticks.
        if (const NrbfValue* data = boxed->Find("dateData");
            data && data->Kind() == NrbfValueKind::UInt64) {
            return NrbfDateTime::FromRaw(data->AsUInt64());
        }
        // Plain ticks carry no kind, so the result is marked Unspecified.
        if (const NrbfValue* ticks = boxed->Find("ticks");
            ticks && ticks->Kind() == NrbfValueKind::Int64) {
            return {ticks->AsInt64(), NrbfDateTimeKind::Unspecified};
        }
    }
    return fallback;
}

// The pointer leads into the shared string and stays valid only while this value or a copy of it
// still holds that string.
const std::string* NrbfValue::AsDecimalText() const {
    const auto* v = std::get_if<DecimalText>(&_storage);
    return v ? v->text.get() : nullptr;
}

const std::string* NrbfValue::AsString() const {
    const auto* v = std::get_if<Text>(&_storage);
    return v ? v->text.get() : nullptr;
}

const NrbfClass* NrbfValue::AsClass() const {
    const auto* v = std::get_if<NrbfClass*>(&_storage);
    return v ? *v : nullptr;
}

// The mutable overload lets callers edit the instance in its graph; every value pointing at that
// instance sees the change.
NrbfClass* NrbfValue::AsClass() {
    auto* v = std::get_if<NrbfClass*>(&_storage);
    return v ? *v : nullptr;
}

const NrbfArray* NrbfValue::AsArray() const {
    const auto* v = std::get_if<NrbfArray*>(&_storage);
    return v ? *v : nullptr;
}

NrbfArray* NrbfValue::AsArray() {
    auto* v = std::get_if<NrbfArray*>(&_storage);
    return v ? *v : nullptr;
}

// An enum is recognised by shape alone: a class instance with exactly one member, named value__.
// The type name is not checked, and a non-integer member also gives the fallback.
std::int64_t NrbfValue::AsEnum(std::int64_t fallback) const {
    const NrbfClass* instance = AsClass();
    if (!instance || instance->MemberCount() != 1 || instance->MemberName(0) != "value__") {
        return fallback;
    }
    const NrbfValue& v = instance->MemberValue(0);
    switch (v.Kind()) {
        case NrbfValueKind::Byte:
            return v.AsByte();
        case NrbfValueKind::SByte:
            return v.AsSByte();
        case NrbfValueKind::Int16:
            return v.AsInt16();
        case NrbfValueKind::UInt16:
            return v.AsUInt16();
        case NrbfValueKind::Int32:
            return v.AsInt32();
        case NrbfValueKind::UInt32:
            return v.AsUInt32();
        case NrbfValueKind::Int64:
            return v.AsInt64();
        case NrbfValueKind::UInt64:
            // Values above the Int64 maximum wrap to negative numbers: 0xFFFFFFFFFFFFFFFF comes
            // back as -1. Casting the result to uint64_t restores the original.
            return static_cast<std::int64_t>(v.AsUInt64());
        default:
            return fallback;
    }
}

// The span does not own its elements, so it must not outlive the storage it views.
std::span<const NrbfValue> NrbfValue::ListItems() const {
    const NrbfClass* instance = AsClass();
    return instance ? instance->ListItems() : std::span<const NrbfValue>();
}

// The address serves as identity: copies of one value return the same pointer, while two strings
// built separately from equal text return different ones.
const void* NrbfValue::StringInstance() const {
    const auto* v = std::get_if<Text>(&_storage);
    return v ? v->text.get() : nullptr;
}

// Null and primitives have no identity, so the result is false for them even when a value is
// compared with itself.
bool NrbfValue::IsSameInstance(const NrbfValue& other) const {
    if (Kind() != other.Kind()) return false;
    switch (Kind()) {
        case NrbfValueKind::String:
            return StringInstance() == other.StringInstance();
        case NrbfValueKind::Class:
            return AsClass() == other.AsClass();
        case NrbfValueKind::Array:
            return AsArray() == other.AsArray();
        default:
            return false;
    }
}

// Strings and decimals are compared through their pointers, since the variant's own comparison
// would only compare addresses and call two equal texts different. Kinds must match first, so
// Int32 1 and Int64 1 are unequal. Floating-point values follow the language rules: NaN differs
// from itself.
bool NrbfValue::operator==(const NrbfValue& other) const {
    if (Kind() != other.Kind()) return false;
    switch (Kind()) {
        case NrbfValueKind::String:
            return *AsString() == *other.AsString();
        case NrbfValueKind::Decimal:
            return *AsDecimalText() == *other.AsDecimalText();
        default:
            return _storage == other._storage;
    }
}

}  // namespace dusk
