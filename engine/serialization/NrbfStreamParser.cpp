/*
 * Turns the byte stream into an object graph by recursive descent. The header names the root id,
 * then a loop dispatches on each record's type byte; classes and arrays read their contents
 * through ReadValue, which can descend into records written in place. Objects are registered by id
 * before their contents are read, while references are only noted and filled in after MessageEnd,
 * so the root lookup and the list check have to follow that step. Library names and class layouts
 * must already be known when a record cites them. Failure travels up as false, with the details in
 * the shared error.
 */
#include "engine/serialization/NrbfStreamParser.h"

#include <algorithm>
#include <exception>
#include <new>

namespace dusk::nrbf {

namespace {

// The .NET runtime's own limit on array dimensions; it also bounds the length and lower-bound
// vectors, which are sized from the rank in the input.
constexpr std::int32_t kMaxRank = 32;
// .NET writes the type argument of a closed generic in double brackets, so this matches a list of
// any item type but not a type nested in List.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// A range test, which relies on the class record codes being consecutive, with these two at the
// ends.
bool IsClassRecord(NrbfRecordType type) {
    return type >= NrbfRecordType::ClassWithId && type <= NrbfRecordType::ClassWithMembersAndTypes;
}

// Accepts a byte that has not been validated, so error texts can be built for it: an unknown code
// 200 reads "record type 200".
std::string RecordLabel(std::uint8_t code) {
    if (IsNrbfRecordType(code)) return std::string(NrbfRecordTypeName(NrbfRecordType(code)));
    return "record type " + std::to_string(code);
}

}  // namespace

// Keeps a reference to the options, not a copy, so they must outlive the parser; NrbfReader::Read
// meets this by running the parser in the same expression.
NrbfStreamParser::NrbfStreamParser(std::span<const std::uint8_t> input,
                                   const NrbfReaderOptions& options)
    : _cursor(input, _error),
      _options(options),
      _objects(_cursor),
      _valuesLeft(options.maxValues) {}

// Meant for one run per parser, since success moves the graph and the libraries out. On failure
// the partly built graph stays behind in the parser, and the caller gets an empty one with the
// error.
NrbfReadResult NrbfStreamParser::Run() {
    NrbfReadResult result;
    try {
        std::int32_t rootId = 0;
        // The order matters: references can point forward, so they are resolved only when every
        // record is in, and CheckLists needs the resolved `_items`. The first failure skips the
        // remaining steps.
        bool ok =
            ReadHeader(rootId) && ReadRecords() && _objects.ResolveReferences() && CheckLists();
        if (ok) {
            const NrbfValue* root = _objects.Find(rootId);
            if (!root) {
                // Offset 1 is the RootId field, just after the header's type byte, so the error
                // points at the id that found no object.
                ok = _cursor.FailAt(1, NrbfErrorCode::NoRoot,
                                    "the header names root id " + std::to_string(rootId) +
                                        ", which no record defines");
            } else {
                _graph.SetRoot(*root);
            }
        }
        // Tested again because the root lookup above can still turn success into failure.
        if (ok) {
            _graph.SetLibraries(std::move(_libraries));
            result.graph = std::move(_graph);
            result.bytesRead = _cursor.Offset();
        }
    } catch (const std::bad_alloc&) {
        _cursor.Fail(NrbfErrorCode::LimitExceeded, "out of memory");
    } catch (const std::exception& e) {
        // Other standard exceptions, one thrown by the caller's memberTypes resolver included,
        // also end up as an error in the result instead of passing through.
        _cursor.Fail(NrbfErrorCode::LimitExceeded, e.what());
    }
    result.error = _error;
    return result;
}

// Reads the fixed header at the very start of the input. HeaderId is read only to step over it;
// its value is not checked.
bool NrbfStreamParser::ReadHeader(std::int32_t& rootId) {
    std::uint8_t code = 0;
    if (!_cursor.Read(code, "SerializationHeaderRecord")) return false;
    if (code != static_cast<std::uint8_t>(NrbfRecordType::SerializationHeader)) {
        return _cursor.FailAt(
            0, NrbfErrorCode::BadHeader,
            "the stream starts with " + RecordLabel(code) + ", not a SerializationHeaderRecord");
    }
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!_cursor.Read(rootId, "header RootId") || !_cursor.Read(headerId, "header HeaderId") ||
        !_cursor.Read(major, "header MajorVersion") ||
        !_cursor.Read(minor, "header MinorVersion")) {
        return false;
    }
    if (major != 1 || minor != 0) {
        // MajorVersion sits at offset 9: one type byte, then four bytes each for RootId and
        // HeaderId.
        return _cursor.FailAt(
            9, NrbfErrorCode::BadHeader,
            "version " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0");
    }
    return true;
}

bool NrbfStreamParser::ReadRecords() {
    for (;;) {
        const std::size_t start = _cursor.Offset();
        // Checked before the type byte is read, so that a stream cut off cleanly between two
        // records gets a message about the absent MessageEnd.
        if (_cursor.AtEnd()) {
            return _cursor.Fail(NrbfErrorCode::Truncated, "the stream ends without MessageEnd");
        }
        std::uint8_t code = 0;
        if (!_cursor.Read(code, "record type")) return false;
        if (!IsNrbfRecordType(code)) return FailRecord(start, code, "at top level");
        const auto type = static_cast<NrbfRecordType>(code);
        bool ok = true;
        // Stops right behind this byte, which is why bytesRead excludes whatever follows it.
        if (type == NrbfRecordType::MessageEnd) return true;
        if (type == NrbfRecordType::BinaryLibrary) {
            ok = ReadLibrary();
        } else if (IsClassRecord(type)) {
            // The pointer is not needed here: the graph holds the object and the id table makes it
            // reachable. The same goes for the string and the array below.
            NrbfClass* instance = nullptr;
            ok = ReadClass(type, false, instance);
        } else if (type == NrbfRecordType::BinaryObjectString) {
            NrbfValue text;
            ok = ReadStringRecord(text);
        } else if (type == NrbfRecordType::BinaryArray ||
                   (type >= NrbfRecordType::ArraySinglePrimitive &&
                    type <= NrbfRecordType::ArraySingleString)) {
            NrbfArray* array = nullptr;
            ok = ReadArray(type, array);
        } else {
            // Nulls, references and boxed primitives land here, as they only make sense inside a
            // member or item slot; so do a second header and the remoting records.
            ok = FailRecord(start, code, "at top level");
        }
        if (!ok) return false;
    }
}

bool NrbfStreamParser::ReadLibrary() {
    // The caller has already consumed the type byte, so one step back gives the start of the
    // record for error offsets. The other record readers do the same.
    const std::size_t start = _cursor.Offset() - 1;
    std::int32_t id = 0;
    std::string name;
    if (!_cursor.Read(id, "BinaryLibrary LibraryId") ||
        !_cursor.ReadString(name, "BinaryLibrary LibraryName")) {
        return false;
    }
    // emplace leaves an existing entry alone and reports it, so a repeated id is an error even
    // when both names are equal.
    if (!_libraries.emplace(id, std::move(name)).second) {
        return _cursor.FailAt(start, NrbfErrorCode::DuplicateId,
                              "library id " + std::to_string(id) + " declared twice");
    }
    return true;
}

// Looks the id up at once instead of deferring it like an object reference, so the BinaryLibrary
// record has to come earlier in the stream.
bool NrbfStreamParser::ReadLibraryId(std::string& name, std::string_view what) {
    const std::size_t start = _cursor.Offset();
    std::int32_t id = 0;
    if (!_cursor.Read(id, what)) return false;
    const auto library = _libraries.find(id);
    if (library == _libraries.end()) {
        return _cursor.FailAt(start, NrbfErrorCode::UnknownLibrary,
                              std::string(what) + " cites library id " + std::to_string(id) +
                                  ", which no earlier BinaryLibrary declares");
    }
    name = library->second;
    return true;
}

// Reads the extra data that follows a BinaryType: a primitive code, a class name, or a class name
// and library id. The other kinds consume no bytes, and an unknown value falls out of the switch
// into the error.
bool NrbfStreamParser::ReadTypeInfo(std::uint8_t binaryType, NrbfMemberType& type,
                                    std::string_view what) {
    switch (static_cast<NrbfBinaryType>(binaryType)) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
            const std::size_t start = _cursor.Offset();
            std::uint8_t code = 0;
            if (!_cursor.Read(code, what)) return false;
            if (!IsNrbfValuePrimitive(code)) {
                return _cursor.FailAt(
                    start, NrbfErrorCode::BadType,
                    std::string(what) + ": primitive type code " + std::to_string(code));
            }
            const auto primitive = static_cast<NrbfPrimitiveType>(code);
            // 0 is the Primitive BinaryType. Callers whose record holds a bare primitive code with
            // no BinaryType before it pass 0 to get this branch.
            type = binaryType == 0 ? NrbfMemberType::Primitive(primitive)
                                   : NrbfMemberType::PrimitiveArray(primitive);
            return true;
        }
        case NrbfBinaryType::String:
            type = NrbfMemberType::String();
            return true;
        case NrbfBinaryType::Object:
            type = NrbfMemberType::Object();
            return true;
        case NrbfBinaryType::ObjectArray:
            type = NrbfMemberType::ObjectArray();
            return true;
        case NrbfBinaryType::StringArray:
            type = NrbfMemberType::StringArray();
            return true;
        case NrbfBinaryType::SystemClass: {
            std::string name;
            if (!_cursor.ReadString(name, what)) return false;
            type = NrbfMemberType::SystemClass(std::move(name));
            return true;
        }
        case NrbfBinaryType::Class: {
            std::string name;
            std::string library;
            if (!_cursor.ReadString(name, what) || !ReadLibraryId(library, what)) return false;
            type = NrbfMemberType::Class(std::move(name), std::move(library));
            return true;
        }
    }
    return _cursor.Fail(NrbfErrorCode::BadType,
                        std::string(what) + ": BinaryType " + std::to_string(binaryType));
}

bool NrbfStreamParser::ReadMemberTypes(std::size_t count, std::vector<NrbfMemberType>& types) {
    // All BinaryType bytes come first, then the additional infos of the members that have
    // one; the two lists are not interleaved.
    std::vector<std::uint8_t> kinds(count);
    // For an Int32 member followed by a String member the bytes are 0, 1, 8: both kinds first,
    // then the primitive code of the Int32, and nothing more for the String.
    for (std::size_t i = 0; i < count; ++i) {
        if (!_cursor.Read(kinds[i], "member BinaryType")) return false;
        // ReadTypeInfo would refuse this too, but only after the whole list had been read;
        // checking here lets the error point at the offending byte.
        if (kinds[i] > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) {
            return _cursor.FailAt(_cursor.Offset() - 1, NrbfErrorCode::BadType,
                                  "member BinaryType " + std::to_string(kinds[i]));
        }
    }
    types.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadTypeInfo(kinds[i], types[i], "member type info")) return false;
    }
    return true;
}

// Follows the wire order: id, name, member count, member names, member types if the record has
// them, and the library id last. `layout` is set only on success.
bool NrbfStreamParser::ReadClassLayout(NrbfRecordType type, std::int32_t& id,
                                       std::shared_ptr<const NrbfClassLayout>& layout) {
    auto built = std::make_shared<NrbfClassLayout>();
    std::int32_t count = 0;
    if (!_cursor.Read(id, "class ObjectId") || !_cursor.ReadString(built->name, "class name")) {
        return false;
    }
    const std::size_t countOffset = _cursor.Offset();
    if (!_cursor.Read(count, "MemberCount")) return false;
    // Each member name takes at least its length byte.
    if (count < 0 || static_cast<std::size_t>(count) > _cursor.Remaining()) {
        return _cursor.FailAt(countOffset, NrbfErrorCode::BadLength,
                              "MemberCount " + std::to_string(count) + " of class " + built->name +
                                  " with " + std::to_string(_cursor.Remaining()) + " bytes left");
    }
    const auto members = static_cast<std::size_t>(count);
    built->memberNames.resize(members);
    for (std::string& name : built->memberNames) {
        if (!_cursor.ReadString(name, "member name")) return false;
    }
    const bool hasTypes = type == NrbfRecordType::SystemClassWithMembersAndTypes ||
                          type == NrbfRecordType::ClassWithMembersAndTypes;
    if (hasTypes) {
        if (!ReadMemberTypes(members, built->memberTypes)) return false;
    } else {
        std::optional<std::vector<NrbfMemberType>> supplied;
        // The library id has not been read yet at this point, so the resolver has only the class
        // name and member names to go by.
        if (_options.memberTypes) supplied = _options.memberTypes(built->name, built->memberNames);
        // ReadClass indexes memberTypes by member position, so the two vectors must have the same
        // length.
        if (supplied && supplied->size() != members) {
            return _cursor.Fail(
                NrbfErrorCode::BadType,
                "the member types supplied for " + built->name + " do not match its member count");
        }
        // Default-constructed types stand for Object, the fallback when no types were supplied.
        built->memberTypes = supplied ? std::move(*supplied) : std::vector<NrbfMemberType>(members);
    }
    const bool hasLibrary = type == NrbfRecordType::ClassWithMembersAndTypes ||
                            type == NrbfRecordType::ClassWithMembers;
    if (hasLibrary && !ReadLibraryId(built->libraryName, "class LibraryId")) return false;
    // From here on the layout is const and shared by every instance that cites it, so it must be
    // complete before it is handed out.
    layout = std::move(built);
    return true;
}

// Creates the instance, makes it findable by id, and only then reads its members in layout order.
// `out` is set only when all of them were read.
bool NrbfStreamParser::ReadClass(NrbfRecordType type, bool isInline, NrbfClass*& out) {
    const std::size_t start = _cursor.Offset() - 1;
    std::int32_t id = 0;
    std::shared_ptr<const NrbfClassLayout> layout;
    if (type == NrbfRecordType::ClassWithId) {
        std::int32_t metadataId = 0;
        if (!_cursor.Read(id, "ClassWithId ObjectId") ||
            !_cursor.Read(metadataId, "ClassWithId MetadataId")) {
            return false;
        }
        // The metadata id is the object id of an earlier class record that carried a full layout;
        // this record holds just the two ids and the member values.
        const auto metadata = _metadata.find(metadataId);
        if (metadata == _metadata.end()) {
            return _cursor.FailAt(start, NrbfErrorCode::UnknownMetadata,
                                  "ClassWithId " + std::to_string(id) + " cites metadata id " +
                                      std::to_string(metadataId) +
                                      ", which no earlier class record has");
        }
        layout = metadata->second;
    } else if (!ReadClassLayout(type, id, layout)) {
        return false;
    }
    const std::size_t count = layout->memberNames.size();
    // One for the object and one for each member, so an instance with three members costs four. It
    // is charged before the object is created.
    if (!Spend(1 + count, start)) return false;
    // This reference, and the pointers kept in slots and in `_lists`, must stay valid while nested
    // records add objects, so the graph must not relocate the ones it has.
    NrbfClass& instance = _graph.NewClass(layout);
    instance.SetOrigin(id, type);
    instance.SetInlineValue(isInline);
    // Registered before its members are read: they may refer back to it.
    if (!_objects.Register(id, NrbfValue(instance), start)) return false;
    // Stored before the members are read, because a member may hold another instance of the same
    // class. In a linked list, the second node can be a ClassWithId citing the first while the
    // first is still being read.
    if (type != NrbfRecordType::ClassWithId) _metadata.emplace(id, layout);
    // Only noted here: `_items` is often a reference to an array that comes later in the stream,
    // so the size cannot be compared yet.
    if (layout->name.starts_with(kListPrefix)) _lists.emplace_back(&instance, start);
    for (std::size_t i = 0; i < count; ++i) {
        NrbfValue value;
        std::int64_t nulls = 0;
        // A null run in a member position stands for one null, as .NET's reader takes it.
        if (!ReadValue(layout->memberTypes[i], Slot{&instance, nullptr, i}, value, nulls)) {
            return false;
        }
        // For a reference this stores just a null placeholder. ResolveReferences fills the slot
        // afterwards; resolving inside ReadValue would be undone by this assignment.
        instance.MemberValue(i) = std::move(value);
    }
    out = &instance;
    return true;
}

// Strings have ids as well, so later references can share them. The string is charged as a value
// of its own, on top of the member or item slot that holds it.
bool NrbfStreamParser::ReadStringRecord(NrbfValue& out) {
    const std::size_t start = _cursor.Offset() - 1;
    std::int32_t id = 0;
    std::string text;
    if (!_cursor.Read(id, "BinaryObjectString ObjectId") ||
        !_cursor.ReadString(text, "BinaryObjectString value") || !Spend(1, start)) {
        return false;
    }
    out = NrbfValue(std::move(text));
    return _objects.Register(id, out, start);
}

// Picks one of three errors: remoting records are unsupported, other known types are misplaced,
// and the rest are not record types at all.
bool NrbfStreamParser::FailRecord(std::size_t offset, std::uint8_t code, std::string_view where) {
    if (code == static_cast<std::uint8_t>(NrbfRecordType::MethodCall) ||
        code == static_cast<std::uint8_t>(NrbfRecordType::MethodReturn)) {
        return _cursor.FailAt(offset, NrbfErrorCode::Unsupported,
                              RecordLabel(code) + " (remoting) is not supported");
    }
    const NrbfErrorCode error =
        IsNrbfRecordType(code) ? NrbfErrorCode::UnexpectedRecord : NrbfErrorCode::BadRecordType;
    return _cursor.FailAt(offset, error, RecordLabel(code) + " cannot stand " + std::string(where));
}

bool NrbfStreamParser::Spend(std::size_t values, std::size_t offset) {
    // Compared before subtracting, since the unsigned counter would wrap around. With maxValues
    // 10, a class with three members leaves 6, and an array of six items, which costs 7, is then
    // refused.
    if (values > _valuesLeft) {
        return _cursor.FailAt(
            offset, NrbfErrorCode::LimitExceeded,
            "the graph would hold more than " + std::to_string(_options.maxValues) + " values");
    }
    _valuesLeft -= values;
    return true;
}

// Brings the three single-array records and the general BinaryArray to one form, item type plus
// shape and lengths, so that the checks and the item loop below serve all of them.
bool NrbfStreamParser::ReadArray(NrbfRecordType type, NrbfArray*& out) {
    const std::size_t start = _cursor.Offset() - 1;
    std::int32_t id = 0;
    NrbfMemberType itemType;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    std::vector<std::int32_t> lengths(1, 0);
    std::vector<std::int32_t> lowerBounds;
    if (!_cursor.Read(id, "array ObjectId")) return false;
    if (type != NrbfRecordType::BinaryArray) {
        if (!_cursor.Read(lengths[0], "array Length")) return false;
        if (type == NrbfRecordType::ArraySinglePrimitive) {
            if (!ReadTypeInfo(0, itemType, "ArraySinglePrimitive item type")) return false;
        } else {
            itemType = type == NrbfRecordType::ArraySingleString ? NrbfMemberType::String()
                                                                 : NrbfMemberType::Object();
        }
    } else {
        std::uint8_t shapeCode = 0;
        std::int32_t rank = 0;
        if (!_cursor.Read(shapeCode, "BinaryArrayType")) return false;
        if (shapeCode > static_cast<std::uint8_t>(NrbfArrayShape::RectangularOffset)) {
            return _cursor.FailAt(_cursor.Offset() - 1, NrbfErrorCode::BadType,
                                  "BinaryArrayType " + std::to_string(shapeCode));
        }
        shape = static_cast<NrbfArrayShape>(shapeCode);
        const std::size_t rankOffset = _cursor.Offset();
        if (!_cursor.Read(rank, "BinaryArray Rank")) return false;
        const bool rectangular =
            shape == NrbfArrayShape::Rectangular || shape == NrbfArrayShape::RectangularOffset;
        // Single and jagged shapes have exactly one dimension; the items of a jagged array are
        // arrays themselves.
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1)) {
            return _cursor.FailAt(rankOffset, NrbfErrorCode::BadLength,
                                  "BinaryArray rank " + std::to_string(rank));
        }
        lengths.assign(static_cast<std::size_t>(rank), 0);
        for (std::int32_t& length : lengths) {
            if (!_cursor.Read(length, "BinaryArray Lengths")) return false;
        }
        // The lower bounds follow as a separate list after all the lengths, not paired with them,
        // and are absent for the other shapes.
        if (NrbfShapeHasLowerBounds(shape)) {
            lowerBounds.assign(static_cast<std::size_t>(rank), 0);
            for (std::int32_t& bound : lowerBounds) {
                if (!_cursor.Read(bound, "BinaryArray LowerBounds")) return false;
            }
        }
        std::uint8_t binaryType = 0;
        if (!_cursor.Read(binaryType, "BinaryArray item type") ||
            !ReadTypeInfo(binaryType, itemType, "BinaryArray item type")) {
            return false;
        }
    }
    std::uint64_t total = 1;
    for (const std::int32_t length : lengths) {
        if (length < 0) {
            return _cursor.FailAt(start, NrbfErrorCode::BadLength,
                                  "array length " + std::to_string(length));
        }
        total *= static_cast<std::uint64_t>(length);
        // Tested after each factor, so the next product stays below 2^62 and cannot overflow 64
        // bits. Lengths 65536 and 32768 give 2^31 and are refused; a zero length makes the total
        // 0, which is allowed.
        if (total > static_cast<std::uint64_t>(INT32_MAX)) {
            return _cursor.FailAt(start, NrbfErrorCode::BadLength,
                                  "array of more than 2^31-1 items");
        }
    }
    const auto count = static_cast<std::size_t>(total);
    // Primitive items are written raw and have no null runs, so each needs its minimum size in the
    // input. Other item types skip this test, because a few bytes can stand for many nulls.
    if (itemType.IsPrimitive() &&
        count * NrbfPrimitiveMinSize(itemType.PrimitiveType()) > _cursor.Remaining()) {
        return _cursor.FailAt(start, NrbfErrorCode::BadLength,
                              "array of " + std::to_string(count) + " " + itemType.Describe() +
                                  " items with " + std::to_string(_cursor.Remaining()) +
                                  " bytes left");
    }
    if (!Spend(1 + count, start)) return false;
    NrbfArray& array = _graph.NewArray(itemType);
    array.SetShape(shape, lengths, lowerBounds);
    array.SetOrigin(id, type);
    // Registered before its items are read, so that an item can refer back to the array holding
    // it.
    if (!_objects.Register(id, NrbfValue(array), start) || !ReadArrayItems(array, count)) {
        return false;
    }
    out = &array;
    return true;
}

bool NrbfStreamParser::ReadArrayItems(NrbfArray& array, std::size_t count) {
    std::vector<NrbfValue>& items = array.MutableItems();
    const NrbfMemberType& itemType = array.ItemType();
    if (itemType.IsPrimitive()) {
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            NrbfValue item;
            if (!_cursor.ReadPrimitive(itemType.PrimitiveType(), item, "array item")) return false;
            items.push_back(std::move(item));
        }
        return true;
    }
    // A null run covers many items with a few bytes, so only reserve what the input could
    // hold one byte per item; Spend() already bounded the total.
    items.reserve(std::min(count, _cursor.Remaining()));
    while (items.size() < count) {
        const std::size_t at = _cursor.Offset();
        NrbfValue item;
        std::int64_t nulls = 0;
        // The slot names the item by index, not by address, because the vector may reallocate
        // before the reference is resolved.
        if (!ReadValue(itemType, Slot{nullptr, &array, items.size()}, item, nulls)) return false;
        // Zero covers references too: their null placeholder is appended here, which keeps the
        // index noted in the slot correct.
        if (nulls == 0) {
            items.push_back(std::move(item));
            continue;
        }
        const std::size_t left = count - items.size();
        if (static_cast<std::uint64_t>(nulls) > left) {
            return _cursor.FailAt(at, NrbfErrorCode::BadLength,
                                  "a run of " + std::to_string(nulls) +
                                      " nulls passes the end of the array (" +
                                      std::to_string(left) + " items left)");
        }
        // New elements start out as null values. With five items expected and two read, a run of
        // three completes the array, while a run of four was refused above.
        items.resize(items.size() + static_cast<std::size_t>(nulls));
    }
    return true;
}

// Reads one member or item. `nulls` is 0 for a real value or a reference, and otherwise the number
// of nulls the record stands for, which array items expand and class members treat as one.
bool NrbfStreamParser::ReadValue(const NrbfMemberType& type, Slot slot, NrbfValue& out,
                                 std::int64_t& nulls) {
    nulls = 0;
    // A slot declared primitive holds the bare value, with no record type byte in front.
    if (type.IsPrimitive()) return _cursor.ReadPrimitive(type.PrimitiveType(), out, "member value");
    std::size_t start = _cursor.Offset();
    std::uint8_t code = 0;
    if (!_cursor.Read(code, "value record")) return false;
    if (code == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return false;
        // Moved past the library record, so that later errors and the reference's offset point at
        // the value itself. One library may precede a value; a second in a row is refused.
        start = _cursor.Offset();
        if (!_cursor.Read(code, "value record after BinaryLibrary")) return false;
        if (code == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            return FailRecord(start, code, "right after another BinaryLibrary");
        }
    }
    // A lambda, so the type description is built only when there is an error to report.
    const auto where = [&type] { return "in a " + type.Describe() + " value"; };
    if (!IsNrbfRecordType(code)) return FailRecord(start, code, where());
    const auto record = static_cast<NrbfRecordType>(code);
    const NrbfBinaryType binaryType = type.BinaryType();
    switch (record) {
        case NrbfRecordType::ObjectNull:
            nulls = 1;
            out = NrbfValue();
            return true;
        case NrbfRecordType::ObjectNullMultiple256: {
            std::uint8_t count = 0;
            if (!_cursor.Read(count, "ObjectNullMultiple256 count")) return false;
            nulls = count;
            break;
        }
        case NrbfRecordType::ObjectNullMultiple: {
            std::int32_t count = 0;
            if (!_cursor.Read(count, "ObjectNullMultiple count")) return false;
            nulls = count;
            break;
        }
        case NrbfRecordType::MemberReference: {
            std::int32_t id = 0;
            if (!_cursor.Read(id, "MemberReference IdRef")) return false;
            // The target may not have been read yet, so its id is kept together with the slot and
            // the declared type it will be checked against.
            _objects.AddReference(slot, id, type, start);
            out = NrbfValue();
            return true;
        }
        case NrbfRecordType::BinaryObjectString:
            if (binaryType != NrbfBinaryType::String && binaryType != NrbfBinaryType::Object) {
                return FailRecord(start, code, where());
            }
            return ReadStringRecord(out);
        case NrbfRecordType::MemberPrimitiveTyped: {
            // A primitive with its own type code is a boxed value, so it fits only a slot declared
            // as Object.
            if (binaryType != NrbfBinaryType::Object) return FailRecord(start, code, where());
            NrbfMemberType boxed;
            return ReadTypeInfo(0, boxed, "MemberPrimitiveTyped type") &&
                   _cursor.ReadPrimitive(boxed.PrimitiveType(), out, "MemberPrimitiveTyped value");
        }
        default:
            return ReadInlineRecord(type, record, start, out);
    }
    // Reached only by the two run records. A count of zero has to fail here, because callers take
    // 0 to mean a real value and would store a null the run did not contain.
    if (nulls <= 0) {
        return _cursor.FailAt(start, NrbfErrorCode::BadLength,
                              "null run of " + std::to_string(nulls));
    }
    out = NrbfValue();
    return true;
}

// Handles a class or array written directly in a slot. The record is matched against the declared
// type first, then the nesting limit is applied, and only then are its contents read.
bool NrbfStreamParser::ReadInlineRecord(const NrbfMemberType& type, NrbfRecordType record,
                                        std::size_t start, NrbfValue& out) {
    const auto code = static_cast<std::uint8_t>(record);
    const bool isClass = IsClassRecord(record);
    const bool isArray =
        record == NrbfRecordType::BinaryArray || (record >= NrbfRecordType::ArraySinglePrimitive &&
                                                  record <= NrbfRecordType::ArraySingleString);
    const auto where = [&type] { return "in a " + type.Describe() + " value"; };
    if (!isClass && !isArray) return FailRecord(start, code, where());
    // A slot declared as an array takes only array records. Object and class slots let both kinds
    // through, and CheckTarget below judges an array against the exact declared type.
    switch (type.BinaryType()) {
        case NrbfBinaryType::Object:
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            break;
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
        case NrbfBinaryType::PrimitiveArray:
            if (!isArray) return FailRecord(start, code, where());
            break;
        default:
            return FailRecord(start, code, where());
    }
    // Each level adds several stack frames through ReadValue, so this limit bounds the recursion.
    // Top-level records do not count: with maxDepth 64, 64 nested levels pass and the 65th fails.
    if (_depth >= _options.maxDepth) {
        return _cursor.FailAt(start, NrbfErrorCode::TooDeep,
                              "records nested deeper than " + std::to_string(_options.maxDepth));
    }
    ++_depth;
    bool ok = false;
    if (isClass) {
        NrbfClass* instance = nullptr;
        ok = ReadClass(record, true, instance);
        if (ok) out = NrbfValue(*instance);
    } else {
        NrbfArray* array = nullptr;
        ok = ReadArray(record, array);
        if (ok) {
            out = NrbfValue(*array);
            ok = _objects.CheckTarget(type, out, start, array->ObjectId());
        }
    }
    // Reached on failure as well, since errors inside the branches only clear `ok`; an early
    // return there would leave the depth too high.
    --_depth;
    return ok;
}

// Makes sure that code walking a list by `_size` stays within its `_items` array. It has to run
// after reference resolution, as an unresolved `_items` would still be null.
bool NrbfStreamParser::CheckLists() {
    for (const auto& [list, offset] : _lists) {
        const NrbfValue* size = list->Find("_size");
        const NrbfValue* items = list->Find("_items");
        // Lists without these members, or with a `_size` that is not an Int32, are left unchecked
        // rather than refused.
        if (!size || size->Kind() != NrbfValueKind::Int32 || !items) continue;
        const std::int32_t count = size->AsInt32();
        const NrbfArray* array = items->AsArray();
        // A null or non-array `_items` counts as room for nothing, so it passes only with `_size`
        // 0. An array of four accepts `_size` 0 to 4 and fails at 5.
        const std::size_t capacity = array ? array->Size() : 0;
        if (count < 0 || static_cast<std::size_t>(count) > capacity) {
            // Uses the offset saved with the list, because by now the cursor stands behind
            // MessageEnd.
            return _cursor.FailAt(offset, NrbfErrorCode::BadValue,
                                  "list with _size " + std::to_string(count) + " and room for " +
                                      std::to_string(capacity) + " items");
        }
    }
    return true;
}

}  // namespace dusk::nrbf
