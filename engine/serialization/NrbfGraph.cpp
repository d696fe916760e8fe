/*
 * Creates the instances and arrays of a graph and keeps them alive. Each one sits behind its own
 * unique_ptr, so references handed out stay valid while the vectors grow and when the graph is
 * moved. NewEnum and NewList build on NewClass and NewArray to produce the member layouts that
 * .NET uses for these types.
 */
#include "engine/serialization/NrbfGraph.h"

#include <algorithm>
#include <utility>

namespace dusk {

NrbfListOptions NrbfListOptions::GrownByAdd(std::size_t count) {
    NrbfListOptions options;
    std::int32_t capacity = 0;
    if (count > 0) {
        // Doubles from 4 until the items fit: a count of 5 gives 8, and 8 stays 8. Stopping at
        // 2^30 keeps the next doubling from overflowing the int32.
        capacity = 4;
        while (static_cast<std::size_t>(capacity) < count && capacity < (1 << 30)) capacity *= 2;
    }
    options.capacity = capacity;
    options.version = static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
    return options;
}

NrbfGraph::NrbfGraph() = default;
NrbfGraph::~NrbfGraph() = default;
NrbfGraph::NrbfGraph(NrbfGraph&&) noexcept = default;
NrbfGraph& NrbfGraph::operator=(NrbfGraph&&) noexcept = default;

NrbfClass& NrbfGraph::NewClass(std::string name, std::string libraryName) {
    _classes.push_back(std::make_unique<NrbfClass>(std::move(name), std::move(libraryName)));
    return *_classes.back();
}

NrbfClass& NrbfGraph::NewClass(std::shared_ptr<const NrbfClassLayout> layout) {
    _classes.push_back(std::make_unique<NrbfClass>(std::move(layout)));
    return *_classes.back();
}

NrbfClass& NrbfGraph::NewEnum(std::string name, std::string libraryName, NrbfValue value) {
    NrbfClass& instance = NewClass(std::move(name), std::move(libraryName));
    // Read before the call below, because that call moves from `value` and the order in which
    // arguments are evaluated is unspecified.
    const NrbfPrimitiveType underlying = value.PrimitiveType();
    instance.Add("value__", NrbfMemberType::Primitive(underlying), std::move(value));
    instance.SetInlineValue(true);
    return instance;
}

NrbfClass& NrbfGraph::NewEnum(std::string name, std::string libraryName, std::int32_t value) {
    return NewEnum(std::move(name), std::move(libraryName), NrbfValue(value));
}

NrbfArray& NrbfGraph::NewArray(NrbfMemberType itemType) {
    _arrays.push_back(std::make_unique<NrbfArray>(std::move(itemType)));
    return *_arrays.back();
}

NrbfClass& NrbfGraph::NewList(NrbfMemberType itemType, std::vector<NrbfValue> items,
                              NrbfListOptions options) {
    const auto size = static_cast<std::int32_t>(std::min<std::size_t>(items.size(), INT32_MAX));
    // Five items with a requested capacity of 3 get 5 slots; with 8 they get 8, the last three
    // holding padding.
    const std::int32_t capacity = std::max(options.capacity.value_or(size), size);
    // A primitive slot cannot be written as null, so spare slots of primitive lists hold a zero of
    // the item type.
    const NrbfValue padding =
        itemType.IsPrimitive() ? NrbfValue::ZeroOf(itemType.PrimitiveType()) : NrbfValue();
    NrbfArray& array = NewArray(itemType);
    std::vector<NrbfValue>& slots = array.MutableItems();
    slots = std::move(items);
    slots.resize(static_cast<std::size_t>(capacity), padding);

    NrbfClass& list = NewClass(NrbfMemberType::ListTypeName(itemType));
    list.AddArray("_items", array).AddInt32("_size", size).AddInt32("_version", options.version);
    return list;
}

void NrbfGraph::SetLibraries(std::map<std::int32_t, std::string> libraries) {
    _libraries = std::move(libraries);
}

}  // namespace dusk
