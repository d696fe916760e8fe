/*
 * Keeps an array's shape, dimension data and record type in step. SetShape is the point where all
 * of them change together, and the rank and length queries derive their answers from the shape it
 * stored.
 */
#include "engine/serialization/NrbfArray.h"

#include <utility>

namespace dusk {

namespace {

// The record .NET uses for a single-dimension, zero-based array of `itemType` items.
NrbfRecordType SingleArrayRecord(const NrbfMemberType& itemType) {
    // Items that are themselves classes or arrays have no compact record here and fall through to
    // BinaryArray.
    switch (itemType.BinaryType()) {
        case NrbfBinaryType::Primitive:
            return NrbfRecordType::ArraySinglePrimitive;
        case NrbfBinaryType::String:
            return NrbfRecordType::ArraySingleString;
        case NrbfBinaryType::Object:
            return NrbfRecordType::ArraySingleObject;
        default:
            return NrbfRecordType::BinaryArray;
    }
}

}  // namespace

NrbfArray::NrbfArray(NrbfMemberType itemType)
    : _itemType(std::move(itemType)), _record(SingleArrayRecord(_itemType)) {}

bool NrbfArray::IsRectangular() const {
    return _shape == NrbfArrayShape::Rectangular || _shape == NrbfArrayShape::RectangularOffset;
}

std::size_t NrbfArray::Rank() const {
    return IsRectangular() ? _lengths.size() : 1;
}

// Only rectangular shapes store lengths; for the others the item count is the length, so it
// follows each Add.
std::vector<std::int32_t> NrbfArray::Lengths() const {
    if (IsRectangular()) return _lengths;
    return {static_cast<std::int32_t>(_items.size())};
}

void NrbfArray::SetShape(NrbfArrayShape shape, std::vector<std::int32_t> lengths,
                         std::vector<std::int32_t> lowerBounds) {
    // _shape must be set first, because IsRectangular and IsSingleZeroBased below read it.
    _shape = shape;
    _lengths = IsRectangular() ? std::move(lengths) : std::vector<std::int32_t>();
    _lowerBounds =
        NrbfShapeHasLowerBounds(shape) ? std::move(lowerBounds) : std::vector<std::int32_t>();
    // This overwrites a record stored by SetOrigin, so SetOrigin has to come after SetShape for
    // its record to last.
    _record = IsSingleZeroBased() ? SingleArrayRecord(_itemType) : NrbfRecordType::BinaryArray;
}

bool NrbfArray::IsSingleZeroBased() const {
    return _shape == NrbfArrayShape::Single;
}

NrbfArray& NrbfArray::Add(NrbfValue item) {
    _items.push_back(std::move(item));
    return *this;
}

void NrbfArray::SetOrigin(std::int32_t objectId, NrbfRecordType record) {
    _objectId = objectId;
    _record = record;
}

}  // namespace dusk
