#pragma once
// An array of an NRBF graph: the declared type of its items, its shape (single, jagged,
// rectangular, with or without lower bounds) and its items, flattened in row-major order.
// Build arrays through NrbfGraph::NewArray, which owns them.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/serialization/NrbfEnums.h"
#include "engine/serialization/NrbfMemberType.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk {

class NrbfArray {
public:
    /// A single-dimension, zero-based, empty array of `itemType` items.
    explicit NrbfArray(NrbfMemberType itemType);

    const NrbfMemberType& ItemType() const { return _itemType; }

    NrbfArrayShape Shape() const { return _shape; }
    /// Number of dimensions: the length count of a rectangular array, else 1.
    std::size_t Rank() const;
    /// One length per dimension of a rectangular array; {Size()} for the other shapes.
    std::vector<std::int32_t> Lengths() const;
    /// One lower bound per dimension for the *Offset shapes; empty otherwise.
    const std::vector<std::int32_t>& LowerBounds() const { return _lowerBounds; }
    /// Makes this a jagged, rectangular or offset array. `lengths` matter only for the
    /// rectangular shapes (their product must equal Size() when written), `lowerBounds` only
    /// for the *Offset shapes (one per dimension).
    void SetShape(NrbfArrayShape shape, std::vector<std::int32_t> lengths,
                  std::vector<std::int32_t> lowerBounds = {});
    /// True for a Single array without lower bounds (the ArraySingle* records).
    bool IsSingleZeroBased() const;
    bool IsRectangular() const;

    std::size_t Size() const { return _items.size(); }
    const NrbfValue& operator[](std::size_t index) const { return _items[index]; }
    NrbfValue& operator[](std::size_t index) { return _items[index]; }
    std::span<const NrbfValue> Items() const { return _items; }
    std::vector<NrbfValue>& MutableItems() { return _items; }
    /// Appends one item; returns *this so that calls chain.
    NrbfArray& Add(NrbfValue item);

    /// Object id and record type as read from a stream (0 and ArraySingle*/BinaryArray by
    /// shape when built); the writer assigns its own ids and picks the record from the shape.
    std::int32_t ObjectId() const { return _objectId; }
    NrbfRecordType Record() const { return _record; }
    void SetOrigin(std::int32_t objectId, NrbfRecordType record);

private:
    NrbfMemberType _itemType;
    NrbfArrayShape _shape = NrbfArrayShape::Single;
    std::vector<std::int32_t> _lengths;  // rectangular shapes only
    std::vector<std::int32_t> _lowerBounds;
    std::vector<NrbfValue> _items;
    std::int32_t _objectId = 0;
    NrbfRecordType _record = NrbfRecordType::BinaryArray;
};

}  // namespace dusk
