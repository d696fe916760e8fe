#pragma once
// Object ids of a stream being read and the references waiting for them (internal to
// engine/serialization). References are kept as fixups while records are parsed and patched
// once the stream has ended, so a target may stand before or after its references.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfByteCursor.h"
#include "engine/serialization/NrbfClass.h"
#include "engine/serialization/NrbfMemberType.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk::nrbf {

class NrbfObjectTable {
public:
    /// Where a value goes: member `index` of `owner`, or item `index` of `array`.
    struct Slot {
        NrbfClass* owner = nullptr;
        NrbfArray* array = nullptr;
        std::size_t index = 0;
    };

    /// Errors are reported through `cursor` (first error wins).
    explicit NrbfObjectTable(NrbfByteCursor& cursor) : _cursor(cursor) {}

    /// Enters an object under its id; false (DuplicateId) when the id is taken.
    bool Register(std::int32_t id, NrbfValue object, std::size_t offset);
    /// The object registered under `id`, or nullptr.
    const NrbfValue* Find(std::int32_t id) const;
    /// Records a MemberReference found at `offset` for `slot`; `declared` must outlive the
    /// table (it lives in a class layout or an array).
    void AddReference(Slot slot, std::int32_t id, const NrbfMemberType& declared,
                      std::size_t offset);
    /// Patches every reference with its target; fails on a missing target (DanglingReference)
    /// or one that does not fit the declared type (TypeMismatch).
    bool ResolveReferences();
    /// True when `target` may stand where `declared` is the declared type; else TypeMismatch.
    bool CheckTarget(const NrbfMemberType& declared, const NrbfValue& target, std::size_t offset,
                     std::int32_t id);

private:
    struct Fixup {
        Slot slot;
        std::int32_t id = 0;
        const NrbfMemberType* declared = nullptr;
        std::size_t offset = 0;
    };

    NrbfByteCursor& _cursor;
    std::unordered_map<std::int32_t, NrbfValue> _objects;
    std::vector<Fixup> _fixups;
};

}  // namespace dusk::nrbf
