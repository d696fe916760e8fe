#pragma once
// One value of an NRBF graph: null, a primitive, a string, or a class instance or array.
// Class instances and arrays are owned by their NrbfGraph; a value only points at them, so
// shared and cyclic references cost nothing and the graph frees everything at once.
// Strings are immutable and shared: copies of a value share one string instance, which the
// writer emits once and references afterwards (as .NET does for one string in two fields).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/serialization/NrbfEnums.h"
#include "engine/serialization/NrbfPrimitives.h"

namespace dusk {

class NrbfClass;
class NrbfArray;

/// The kind of value held; the primitives carry the name of their NRBF primitive type.
enum class NrbfValueKind : std::uint8_t {
    Null,
    Boolean,
    Byte,
    Char,
    Decimal,
    Double,
    Int16,
    Int32,
    Int64,
    SByte,
    Single,
    TimeSpan,
    DateTime,
    UInt16,
    UInt32,
    UInt64,
    String,
    Class,
    Array,
};

class NrbfValue {
public:
    /// Null.
    NrbfValue() = default;
    NrbfValue(std::nullptr_t) {}
    // Primitives: the C++ type picks the NRBF type (int32_t is Int32, float is Single, ...).
    NrbfValue(bool v) : _storage(v) {}
    NrbfValue(std::uint8_t v) : _storage(v) {}
    NrbfValue(std::int8_t v) : _storage(v) {}
    NrbfValue(std::int16_t v) : _storage(v) {}
    NrbfValue(std::uint16_t v) : _storage(v) {}
    NrbfValue(std::int32_t v) : _storage(v) {}
    NrbfValue(std::uint32_t v) : _storage(v) {}
    NrbfValue(std::int64_t v) : _storage(v) {}
    NrbfValue(std::uint64_t v) : _storage(v) {}
    NrbfValue(float v) : _storage(v) {}
    NrbfValue(double v) : _storage(v) {}
    NrbfValue(NrbfChar v) : _storage(v) {}
    NrbfValue(const NrbfDecimal& v);
    NrbfValue(NrbfDateTime v) : _storage(v) {}
    NrbfValue(NrbfTimeSpan v) : _storage(v) {}
    /// A new string instance holding `text` (UTF-8).
    NrbfValue(std::string text);
    NrbfValue(std::string_view text);
    NrbfValue(const char* text);
    /// A new string instance, or null for an empty optional.
    NrbfValue(const std::optional<std::string>& text);
    NrbfValue(std::nullopt_t) {}
    /// A class instance or array owned by a graph that outlives this value.
    NrbfValue(NrbfClass& instance) : _storage(&instance) {}
    NrbfValue(NrbfArray& array) : _storage(&array) {}
    /// No implicit pointer-to-bool surprises.
    template <class T>
    NrbfValue(T*) = delete;

    /// The zero value of a primitive type (false, 0, "0", ticks 0); null for Null/String.
    static NrbfValue ZeroOf(NrbfPrimitiveType type);

    NrbfValueKind Kind() const { return static_cast<NrbfValueKind>(_storage.index()); }
    bool IsNull() const { return Kind() == NrbfValueKind::Null; }
    bool IsPrimitive() const;
    /// The NRBF primitive type of a primitive value; Null for the other kinds.
    NrbfPrimitiveType PrimitiveType() const;
    bool IsString() const { return Kind() == NrbfValueKind::String; }
    bool IsClass() const { return Kind() == NrbfValueKind::Class; }
    bool IsArray() const { return Kind() == NrbfValueKind::Array; }

    // Typed reads: the value if it is exactly of that kind, else `fallback` (no conversions).
    bool AsBoolean(bool fallback = false) const { return Get(fallback); }
    std::uint8_t AsByte(std::uint8_t fallback = 0) const { return Get(fallback); }
    std::int8_t AsSByte(std::int8_t fallback = 0) const { return Get(fallback); }
    std::int16_t AsInt16(std::int16_t fallback = 0) const { return Get(fallback); }
    std::uint16_t AsUInt16(std::uint16_t fallback = 0) const { return Get(fallback); }
    std::int32_t AsInt32(std::int32_t fallback = 0) const { return Get(fallback); }
    std::uint32_t AsUInt32(std::uint32_t fallback = 0) const { return Get(fallback); }
    std::int64_t AsInt64(std::int64_t fallback = 0) const { return Get(fallback); }
    std::uint64_t AsUInt64(std::uint64_t fallback = 0) const { return Get(fallback); }
    float AsSingle(float fallback = 0.0f) const { return Get(fallback); }
    double AsDouble(double fallback = 0.0) const { return Get(fallback); }
    NrbfChar AsChar(NrbfChar fallback = {}) const { return Get(fallback); }
    NrbfTimeSpan AsTimeSpan(NrbfTimeSpan fallback = {}) const { return Get(fallback); }
    /// The DateTime primitive, or a boxed System.DateTime class (members ticks/dateData).
    NrbfDateTime AsDateTime(NrbfDateTime fallback = {}) const;
    /// The decimal text ("-12.5"), or nullptr when the value is not a Decimal.
    const std::string* AsDecimalText() const;
    /// The string's text, or nullptr when the value is not a string (null included).
    const std::string* AsString() const;
    /// The instance, or nullptr when the value is not a class instance.
    const NrbfClass* AsClass() const;
    NrbfClass* AsClass();
    /// The array, or nullptr when the value is not an array.
    const NrbfArray* AsArray() const;
    NrbfArray* AsArray();
    /// The integer in `value__` of an enum instance, or `fallback`.
    std::int64_t AsEnum(std::int64_t fallback = 0) const;
    /// The elements of a System.Collections.Generic.List (only `_items[0, _size)`); empty
    /// when the value is not a list.
    std::span<const NrbfValue> ListItems() const;

    /// True when both are the same string instance or the same object (not merely equal).
    bool IsSameInstance(const NrbfValue& other) const;
    /// Same kind and value; strings compare by text, classes and arrays by identity.
    bool operator==(const NrbfValue& other) const;

    /// The shared string instance (writer identity); null unless a string.
    const void* StringInstance() const;

private:
    struct Text {
        std::shared_ptr<const std::string> text;
        bool operator==(const Text&) const = default;
    };
    struct DecimalText {
        std::shared_ptr<const std::string> text;
        bool operator==(const DecimalText&) const = default;
    };
    // The alternatives follow NrbfValueKind, so Kind() is the index.
    using Storage = std::variant<std::monostate, bool, std::uint8_t, NrbfChar, DecimalText, double,
                                 std::int16_t, std::int32_t, std::int64_t, std::int8_t, float,
                                 NrbfTimeSpan, NrbfDateTime, std::uint16_t, std::uint32_t,
                                 std::uint64_t, Text, NrbfClass*, NrbfArray*>;

    template <class T>
    T Get(T fallback) const {
        const T* v = std::get_if<T>(&_storage);
        return v ? *v : fallback;
    }

    Storage _storage;
};

}  // namespace dusk
