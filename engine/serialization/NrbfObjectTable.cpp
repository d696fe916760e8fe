/*
 * Keeps parsed objects by id and later copies them into the slots that refer to them. Register
 * fills the map and AddReference queues slots; ResolveReferences then looks up each queued id, has
 * CheckTarget compare it with the declared type and writes the slot. It must run after the last
 * Register, since an id not yet entered counts as dangling. Failures are reported through the
 * shared cursor and end the pass.
 */
#include "engine/serialization/NrbfObjectTable.h"

#include <string>
#include <utility>

namespace dusk::nrbf {

namespace {

const char* KindName(NrbfValueKind kind) {
    switch (kind) {
        case NrbfValueKind::Null:
            return "null";
        case NrbfValueKind::String:
            return "a string";
        case NrbfValueKind::Class:
            return "a class instance";
        case NrbfValueKind::Array:
            return "an array";
        default:
            return "a primitive";
    }
}

}  // namespace

bool NrbfObjectTable::Register(std::int32_t id, NrbfValue object, std::size_t offset) {
    // On a taken id try_emplace changes nothing, so the first object stays registered.
    if (!_objects.try_emplace(id, std::move(object)).second) {
        return _cursor.FailAt(offset, NrbfErrorCode::DuplicateId,
                              "object id " + std::to_string(id) + " defined twice");
    }
    return true;
}

const NrbfValue* NrbfObjectTable::Find(std::int32_t id) const {
    const auto found = _objects.find(id);
    // The pointer stays valid while later Register calls grow the map, because unordered_map does
    // not move its elements on a rehash.
    return found == _objects.end() ? nullptr : &found->second;
}

void NrbfObjectTable::AddReference(Slot slot, std::int32_t id, const NrbfMemberType& declared,
                                   std::size_t offset) {
    // Only the address of `declared` is kept, so a temporary would dangle. The slot's owner or
    // array must likewise stay in place until ResolveReferences writes through it.
    _fixups.push_back(Fixup{slot, id, &declared, offset});
}

bool NrbfObjectTable::ResolveReferences() {
    // Slots are patched in the order they were recorded; on a failure the earlier ones are already
    // filled and the later ones are not.
    for (const Fixup& fixup : _fixups) {
        const NrbfValue* target = Find(fixup.id);
        if (!target) {
            return _cursor.FailAt(
                fixup.offset, NrbfErrorCode::DanglingReference,
                "reference to object id " + std::to_string(fixup.id) + ", which no record defines");
        }
        if (!CheckTarget(*fixup.declared, *target, fixup.offset, fixup.id)) return false;
        // Without an owner the array pointer is dereferenced unchecked, so a slot must have one of
        // the two set.
        if (fixup.slot.owner) {
            fixup.slot.owner->MemberValue(fixup.slot.index) = *target;
        } else {
            (*fixup.slot.array)[fixup.slot.index] = *target;
        }
    }
    return true;
}

bool NrbfObjectTable::CheckTarget(const NrbfMemberType& declared, const NrbfValue& target,
                                  std::size_t offset, std::int32_t id) {
    const NrbfArray* array = target.AsArray();
    bool fits = false;
    switch (declared.BinaryType()) {
        case NrbfBinaryType::Object:
            fits = true;
            break;
        case NrbfBinaryType::String:
            fits = target.IsString();
            break;
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class:
            // Arrays fit as well, since types such as C[] or "System.Int32[,]" are declared by
            // class name.
            fits = target.IsClass() || target.IsArray();
            break;
        // object[] may hold any array (array covariance); string[] and primitive arrays
        // are exact.
        case NrbfBinaryType::ObjectArray:
            fits = array != nullptr;
            break;
        case NrbfBinaryType::StringArray:
            fits = array && array->ItemType().BinaryType() == NrbfBinaryType::String;
            break;
        case NrbfBinaryType::PrimitiveArray:
            // Item types must be equal: an array of Int64 items does not fit a declared Int32[].
            fits =
                array && array->ItemType() == NrbfMemberType::Primitive(declared.PrimitiveType());
            break;
        // `fits` stays false, so a reference to any object in a primitive slot is a TypeMismatch.
        case NrbfBinaryType::Primitive:
            break;
    }
    if (fits) return true;
    return _cursor.FailAt(offset, NrbfErrorCode::TypeMismatch,
                          "object id " + std::to_string(id) + " is " + KindName(target.Kind()) +
                              ", where a " + declared.Describe() + " value is declared");
}

}  // namespace dusk::nrbf
