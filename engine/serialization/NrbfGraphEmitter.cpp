/*
 * Writes an object graph as a stream of records. Run writes the header with the root's id, then
 * drains a first-in, first-out queue: a class instance or array met as a value becomes a
 * MemberReference and is queued on its first look-up, while strings and inline values are written
 * on the spot. Objects, libraries and inline values draw ids from one counter, so the order of
 * look-ups and library declarations shapes the bytes. A failure travels up as false, with the
 * first message kept in `_error` and `_context` telling where it arose.
 */
#include "engine/serialization/NrbfGraphEmitter.h"

#include <exception>
#include <new>

namespace dusk::nrbf {

namespace {

// Bounds the recursion from WriteInline through WriteClass and WriteValue back to WriteInline.
// With 64 inline values open, the next one fails instead of exhausting the stack.
constexpr int kMaxInlineDepth = 64;
constexpr std::int32_t kMaxRank = 32;

// The library a value of declared type `type` cites: user classes (and arrays of them) have
// one, everything of the System library has none.
const std::string& LibraryOfType(const NrbfMemberType& type) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kSystem;
    return type.BinaryType() == NrbfBinaryType::Class ? type.LibraryName() : kSystem;
}

void U8(NrbfByteSink& out, NrbfRecordType type) {
    out.U8(static_cast<std::uint8_t>(type));
}

}  // namespace

// The bytes are taken from the sink only after MessageEnd has been written, so a failed run hands
// out no partial stream. Exceptions stop here and become an error in the result.
NrbfWriteResult NrbfGraphEmitter::Run(const NrbfValue& root) {
    NrbfWriteResult result;
    try {
        bool ok = true;
        bool isNew = false;
        if (root.IsString()) {
            // The id is needed first because the header names the root by it. A string refers to
            // nothing else, so this branch can write its record directly and skip the queue.
            const std::int32_t id = LookUp(root.StringInstance(), isNew);
            U8(_out, NrbfRecordType::SerializationHeader);
            _out.I32(id);
            // These are the header id and the format version, major 1 and minor 0.
            _out.I32(-1);
            _out.I32(1);
            _out.I32(0);
            U8(_out, NrbfRecordType::BinaryObjectString);
            _out.I32(id);
            _out.String(*root.AsString());
        } else if (root.IsClass() || root.IsArray()) {
            const Object object = root.IsClass() ? Object(root.AsClass()) : Object(root.AsArray());
            const void* key = root.IsClass() ? static_cast<const void*>(root.AsClass())
                                             : static_cast<const void*>(root.AsArray());
            const std::int32_t id = LookUp(key, isNew);
            U8(_out, NrbfRecordType::SerializationHeader);
            _out.I32(id);
            _out.I32(-1);
            _out.I32(1);
            _out.I32(0);
            _queue.push_back(Queued{object, id});
            while (ok && !_queue.empty()) {
                // Copied and popped before writing, since WriteObject may append to the queue.
                const Queued next = _queue.front();
                _queue.pop_front();
                ok = WriteObject(next);
            }
        } else {
            ok = Fail("the root must be a class instance, an array or a string");
        }
        // `_nextId` is the id to be handed out next, and NextId narrows it without a check.
        // Testing once here is enough, because no bytes have been returned yet.
        if (ok && _nextId > INT32_MAX) ok = Fail("more objects than ids");
        if (ok) {
            U8(_out, NrbfRecordType::MessageEnd);
            result.bytes = _out.Take();
        }
    } catch (const std::bad_alloc&) {
        Fail("out of memory");
    } catch (const std::exception& e) {
        Fail(e.what());
    }
    result.error = _error;
    return result;
}

// Keeps the first error only, as later ones tend to follow from it. Returning false lets a caller
// report and leave in one statement.
bool NrbfGraphEmitter::Fail(std::string message) {
    if (!_error.IsError()) {
        _error.code = NrbfErrorCode::InvalidGraph;
        _error.message = std::move(message);
    }
    return false;
}

// Builds the prefix of an error message, such as "item 3 of an array of ...: ". It relies on the
// writing loops setting `_context` before each value; with neither owner nor array set, the prefix
// is empty.
std::string NrbfGraphEmitter::Where() const {
    if (_context.owner) {
        return "member '" + _context.owner->MemberName(_context.index) + "' of " +
               _context.owner->Name() + ": ";
    }
    if (_context.array) {
        return "item " + std::to_string(_context.index) + " of an array of " +
               _context.array->ItemType().Describe() + ": ";
    }
    return {};
}

std::int32_t NrbfGraphEmitter::NextId() {
    return static_cast<std::int32_t>(_nextId++);
}

// Keys are addresses, so identity counts and not content: two string instances with equal text get
// two ids. With the counter at 1, looking up A, B and A again answers 1, 2 and 1, but the third
// call has used up 3, so the next new object gets 4.
std::int32_t NrbfGraphEmitter::LookUp(const void* key, bool& isNew) {
    // Mirrors ObjectWriter.InternalGetId: the object met last is answered from a cache; any
    // other look-up advances the counter, even for an object that already has an id.
    if (key == _previousKey) {
        isNew = false;
        return _previousId;
    }
    const std::int32_t candidate = NextId();
    // try_emplace leaves an existing entry alone; the candidate is then dropped and stays a gap in
    // the numbering.
    const auto [entry, inserted] = _ids.try_emplace(key, candidate);
    isNew = inserted;
    _previousKey = key;
    _previousId = entry->second;
    return entry->second;
}

// Writes a library record once per name; the System library has an empty name and needs none. The
// record goes out at once, so call this only between records or where a value may start, not
// halfway through a class record.
void NrbfGraphEmitter::DeclareLibrary(const std::string& name) {
    if (name.empty() || _libraryIds.contains(name)) return;
    const std::int32_t id = NextId();
    // .NET looks the library up under a fresh key, which also clears its last-object cache.
    _previousKey = nullptr;
    _libraryIds.emplace(name, id);
    U8(_out, NrbfRecordType::BinaryLibrary);
    _out.I32(id);
    _out.String(name);
}

// Only looks the id up, because its callers are in the middle of a record where a library record
// would corrupt the stream. The library must therefore have been declared beforehand.
bool NrbfGraphEmitter::LibraryId(const std::string& name, std::int32_t& id) {
    const auto found = _libraryIds.find(name);
    if (found == _libraryIds.end()) return Fail(Where() + "library \"" + name + "\" not declared");
    id = found->second;
    return true;
}

bool NrbfGraphEmitter::WriteObject(const Queued& queued) {
    if (const auto* instance = std::get_if<const NrbfClass*>(&queued.object)) {
        // The object's own library is declared first and so takes a lower id than libraries its
        // members introduce.
        DeclareLibrary((*instance)->LibraryName());
        return WriteClass(**instance, queued.id);
    }
    const NrbfArray& array = *std::get<const NrbfArray*>(queued.object);
    DeclareLibrary(LibraryOfType(array.ItemType()));
    return WriteArray(array, queued.id);
}

// Works in three passes: declare the libraries, write the record head (full, or a short one that
// cites an earlier record), then write the values. The id is negative when WriteInline calls.
bool NrbfGraphEmitter::WriteClass(const NrbfClass& instance, std::int32_t id) {
    const NrbfClassLayout& layout = instance.Layout();
    const std::size_t count = instance.MemberCount();
    // Libraries of the member values (of the declared type for a null) come before the record
    // that refers to them, as .NET writes them.
    for (std::size_t i = 0; i < count; ++i) {
        _context = Context{&instance, nullptr, i};
        const NrbfMemberType& type = layout.memberTypes[i];
        // These two encodings cite no library, whatever the value is.
        if (type.IsPrimitive() || type.BinaryType() == NrbfBinaryType::String) continue;
        const NrbfValue& value = instance.MemberValue(i);
        // The actual class may come from another library than the declared one, so both are
        // declared, the value's first. For an Object member the value is the only source.
        if (const NrbfClass* member = value.AsClass()) {
            DeclareLibrary(member->LibraryName());
        } else if (const NrbfArray* array = value.AsArray()) {
            DeclareLibrary(LibraryOfType(array->ItemType()));
        }
        if (type.BinaryType() == NrbfBinaryType::Class) {
            if (type.LibraryName().empty()) return Fail(Where() + "Class type without a library");
            DeclareLibrary(type.LibraryName());
        }
    }
    const auto metadata = _metadata.find(layout.name);
    if (metadata != _metadata.end() &&
        (metadata->second.layout == &layout || metadata->second.layout->HasSameMembers(layout))) {
        U8(_out, NrbfRecordType::ClassWithId);
        _out.I32(id);
        // The short record holds just its own id and that of the earlier record, from which a
        // reader takes names and types.
        _out.I32(metadata->second.id);
    } else {
        const bool isSystem = instance.IsSystemClass();
        U8(_out, isSystem ? NrbfRecordType::SystemClassWithMembersAndTypes
                          : NrbfRecordType::ClassWithMembersAndTypes);
        _out.I32(id);
        _out.String(layout.name);
        _out.I32(static_cast<std::int32_t>(count));
        for (const std::string& name : layout.memberNames) _out.String(name);
        // All encoding codes come first and the details follow in a second pass. For an Int32
        // member and a String member the bytes are 0, 1 and then 8, the primitive code of Int32;
        // the String adds nothing.
        for (const NrbfMemberType& type : layout.memberTypes) {
            _out.U8(static_cast<std::uint8_t>(type.BinaryType()));
        }
        for (std::size_t i = 0; i < count; ++i) {
            _context = Context{&instance, nullptr, i};
            if (!WriteTypeInfo(layout.memberTypes[i])) return false;
        }
        if (!isSystem) {
            std::int32_t libraryId = 0;
            if (!LibraryId(layout.libraryName, libraryId)) return false;
            _out.I32(libraryId);
        }
        // Like .NET, only the first full record of a name is reused.
        if (metadata == _metadata.end()) _metadata.emplace(layout.name, Metadata{id, &layout});
    }
    // Values carry no names, so they must follow in exactly the order of the names and types
    // above.
    for (std::size_t i = 0; i < count; ++i) {
        _context = Context{&instance, nullptr, i};
        if (!WriteValue(layout.memberTypes[i], instance.MemberValue(i))) return false;
    }
    return true;
}

bool NrbfGraphEmitter::WriteTypeInfo(const NrbfMemberType& type) {
    switch (type.BinaryType()) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: {
            const auto code = static_cast<std::uint8_t>(type.PrimitiveType());
            // Refuses 0, 4 and everything above 16, which includes Null and String.
            if (!IsNrbfValuePrimitive(code)) {
                return Fail(Where() + "primitive type " + std::to_string(code) + " in a type");
            }
            _out.U8(code);
            return true;
        }
        case NrbfBinaryType::SystemClass:
            return _out.String(type.ClassName());
        case NrbfBinaryType::Class: {
            std::int32_t libraryId = 0;
            if (!LibraryId(type.LibraryName(), libraryId)) return false;
            _out.String(type.ClassName());
            _out.I32(libraryId);
            return true;
        }
        // String, Object, ObjectArray and StringArray are complete with their code and have no
        // detail to write.
        default:
            return true;
    }
}

// Checks the shape before the array record starts, then picks the short or the general record and
// leaves the items to WriteItems.
bool NrbfGraphEmitter::WriteArray(const NrbfArray& array, std::int32_t id) {
    const NrbfMemberType& itemType = array.ItemType();
    _context = Context{nullptr, &array, 0};
    DeclareLibrary(LibraryOfType(itemType));
    const std::vector<std::int32_t> lengths = array.Lengths();
    std::uint64_t total = 1;
    for (const std::int32_t length : lengths) {
        // The product is tested after each factor, so it is at most INT32_MAX before the next
        // multiplication and cannot overflow 64 bits. Lengths 65536 and 65536 give 2^32 and are
        // refused.
        total *= static_cast<std::uint64_t>(length < 0 ? 0 : length);
        if (length < 0 || total > static_cast<std::uint64_t>(INT32_MAX)) {
            return Fail(Where() + "bad array length");
        }
    }
    // A 2 by 3 array must hold exactly 6 items. A length of 0 makes the total 0, which fits an
    // empty array.
    if (lengths.empty() || lengths.size() > static_cast<std::size_t>(kMaxRank) ||
        total != array.Size()) {
        return Fail(Where() + "the lengths do not match the " + std::to_string(array.Size()) +
                    " items");
    }
    if (NrbfShapeHasLowerBounds(array.Shape()) && array.LowerBounds().size() != lengths.size()) {
        return Fail(Where() + "one lower bound per dimension is needed");
    }
    const NrbfBinaryType binaryType = itemType.BinaryType();
    const bool simple = binaryType == NrbfBinaryType::Primitive ||
                        binaryType == NrbfBinaryType::String ||
                        binaryType == NrbfBinaryType::Object;
    // The short records exist for one zero-based dimension of primitives, strings or objects.
    // Other item types, more dimensions or lower bounds need BinaryArray.
    if (array.IsSingleZeroBased() && simple) {
        const NrbfRecordType record =
            binaryType == NrbfBinaryType::Primitive ? NrbfRecordType::ArraySinglePrimitive
            : binaryType == NrbfBinaryType::String  ? NrbfRecordType::ArraySingleString
                                                    : NrbfRecordType::ArraySingleObject;
        U8(_out, record);
        _out.I32(id);
        _out.I32(static_cast<std::int32_t>(array.Size()));
        // Only the primitive record states its item type; for the other two the record code
        // already implies it.
        if (binaryType == NrbfBinaryType::Primitive && !WriteTypeInfo(itemType)) return false;
    } else {
        U8(_out, NrbfRecordType::BinaryArray);
        _out.I32(id);
        _out.U8(static_cast<std::uint8_t>(array.Shape()));
        _out.I32(static_cast<std::int32_t>(lengths.size()));
        for (const std::int32_t length : lengths) _out.I32(length);
        if (NrbfShapeHasLowerBounds(array.Shape())) {
            for (const std::int32_t bound : array.LowerBounds()) _out.I32(bound);
        }
        _out.U8(static_cast<std::uint8_t>(binaryType));
        if (!WriteTypeInfo(itemType)) return false;
    }
    // .NET collects nulls into runs only in single-dimension arrays.
    const bool nullRuns =
        array.Shape() == NrbfArrayShape::Single || array.Shape() == NrbfArrayShape::SingleOffset;
    return WriteItems(array, nullRuns);
}

// Nulls are counted and written when a non-null item or the end arrives. The items a, null, null,
// null, b become a, one run of 3, and b.
bool NrbfGraphEmitter::WriteItems(const NrbfArray& array, bool nullRuns) {
    const NrbfMemberType& itemType = array.ItemType();
    std::size_t pendingNulls = 0;
    for (std::size_t i = 0; i < array.Size(); ++i) {
        _context = Context{nullptr, &array, i};
        const NrbfValue& item = array[i];
        // A null in a primitive array is not skipped, as no null record can stand among bare
        // values; it goes on to WriteValue.
        if (item.IsNull() && !itemType.IsPrimitive()) {
            if (nullRuns) {
                ++pendingNulls;
            } else {
                U8(_out, NrbfRecordType::ObjectNull);
            }
            continue;
        }
        WriteNulls(pendingNulls);
        pendingNulls = 0;
        if (!WriteValue(itemType, item)) return false;
    }
    // Writes the nulls at the end of the array, which no later item would flush.
    WriteNulls(pendingNulls);
    return true;
}

// Picks the shortest form: one byte for a single null, two for 2 to 255, five from 256 on, where
// the count no longer fits a byte.
void NrbfGraphEmitter::WriteNulls(std::size_t count) {
    if (count == 0) return;
    if (count == 1) {
        U8(_out, NrbfRecordType::ObjectNull);
    } else if (count < 256) {
        U8(_out, NrbfRecordType::ObjectNullMultiple256);
        _out.U8(static_cast<std::uint8_t>(count));
    } else {
        U8(_out, NrbfRecordType::ObjectNullMultiple);
        _out.I32(static_cast<std::int32_t>(count));
    }
}

// The declared type decides the encoding and the value must fit it. Only primitives go without a
// record code, since the type info already tells a reader what to expect.
bool NrbfGraphEmitter::WriteValue(const NrbfMemberType& type, const NrbfValue& value) {
    std::string problem;
    const NrbfArray* array = value.AsArray();
    switch (type.BinaryType()) {
        case NrbfBinaryType::Primitive:
            if (!_out.Primitive(type.PrimitiveType(), value, problem)) {
                return Fail(Where() + problem);
            }
            return true;
        case NrbfBinaryType::String:
            if (value.IsNull()) {
                U8(_out, NrbfRecordType::ObjectNull);
            } else if (value.IsString()) {
                WriteString(value);
            } else {
                return Fail(Where() + "a String member holds something else");
            }
            return true;
        case NrbfBinaryType::Object:
            if (value.IsNull()) {
                U8(_out, NrbfRecordType::ObjectNull);
            } else if (value.IsPrimitive()) {
                // Object says nothing about the content, so the primitive code goes in front: an
                // Int32 is written as 8 (the record), 8 (the type) and then its four bytes.
                U8(_out, NrbfRecordType::MemberPrimitiveTyped);
                _out.U8(static_cast<std::uint8_t>(value.PrimitiveType()));
                if (!_out.Primitive(value.PrimitiveType(), value, problem)) {
                    return Fail(Where() + problem);
                }
            } else if (value.IsString()) {
                WriteString(value);
            } else {
                // A struct or enum boxed in an object is an object of its own, as in .NET.
                WriteReference(value);
            }
            return true;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            if (value.IsNull()) {
                U8(_out, NrbfRecordType::ObjectNull);
            } else if (const NrbfClass* instance = value.AsClass()) {
                // Only class-typed members take a value in place; the same instance in an Object
                // member goes through WriteReference.
                if (instance->IsInlineValue()) return WriteInline(*instance);
                WriteReference(value);
            } else if (array) {
                WriteReference(value);
            } else {
                return Fail(Where() + "a " + type.Describe() +
                            " member holds a primitive or string");
            }
            return true;
        case NrbfBinaryType::ObjectArray:
        case NrbfBinaryType::StringArray:
        case NrbfBinaryType::PrimitiveArray: {
            if (value.IsNull()) {
                U8(_out, NrbfRecordType::ObjectNull);
                return true;
            }
            // ObjectArray takes arrays of any item type, StringArray wants String items, and
            // PrimitiveArray wants the same primitive: an Int32 array in a Byte array member
            // fails.
            const bool fits =
                array && (type.BinaryType() == NrbfBinaryType::ObjectArray ||
                          (type.BinaryType() == NrbfBinaryType::StringArray &&
                           array->ItemType().BinaryType() == NrbfBinaryType::String) ||
                          (type.BinaryType() == NrbfBinaryType::PrimitiveArray &&
                           array->ItemType() == NrbfMemberType::Primitive(type.PrimitiveType())));
            if (!fits)
                return Fail(Where() + "a " + type.Describe() + " member holds something else");
            WriteReference(value);
            return true;
        }
    }
    return Fail(Where() + "unknown member type");
}

// The first use of an instance writes the text with its id, later uses only refer to that id.
void NrbfGraphEmitter::WriteString(const NrbfValue& text) {
    bool isNew = false;
    const std::int32_t id = LookUp(text.StringInstance(), isNew);
    if (isNew) {
        U8(_out, NrbfRecordType::BinaryObjectString);
        _out.I32(id);
        _out.String(*text.AsString());
    } else {
        U8(_out, NrbfRecordType::MemberReference);
        _out.I32(id);
    }
}

// The value must be a class instance or an array. Its record follows later from the queue, so the
// reference may point forward. An object is queued only when new, which is why shared objects are
// written once and cycles come to an end.
void NrbfGraphEmitter::WriteReference(const NrbfValue& object) {
    const NrbfClass* instance = object.AsClass();
    const NrbfArray* array = object.AsArray();
    const void* key =
        instance ? static_cast<const void*>(instance) : static_cast<const void*>(array);
    bool isNew = false;
    const std::int32_t id = LookUp(key, isNew);
    if (isNew) _queue.push_back(Queued{instance ? Object(instance) : Object(array), id});
    U8(_out, NrbfRecordType::MemberReference);
    _out.I32(id);
}

bool NrbfGraphEmitter::WriteInline(const NrbfClass& instance) {
    if (_inlineDepth >= kMaxInlineDepth) {
        return Fail(Where() + "inline values nest deeper than " + std::to_string(kMaxInlineDepth) +
                    " (does an inline value contain itself?)");
    }
    // Values written in place take the next id negated and are never referenced.
    const std::int32_t id = -NextId();
    ++_inlineDepth;
    DeclareLibrary(instance.LibraryName());
    // WriteClass moves `_context` to the inner members; restoring it leaves the caller pointing at
    // its own member or item.
    const Context outer = _context;
    const bool ok = WriteClass(instance, id);
    _context = outer;
    --_inlineDepth;
    return ok;
}

}  // namespace dusk::nrbf
