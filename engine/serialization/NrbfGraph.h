#pragma once
// The owner of an NRBF object graph: every class instance and array of the graph lives here
// and dies with it, so values can point at them freely (shared and cyclic references
// included). The reader returns one; to write, build one and set its root.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfClass.h"
#include "engine/serialization/NrbfMemberType.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk {

/// How NrbfGraph::NewList shapes the list's hidden state.
struct NrbfListOptions {
    /// Length of the backing array `_items`; raised to the item count if smaller. Unset:
    /// the item count (what .NET has for a list built from a collection).
    std::optional<std::int32_t> capacity;
    /// The modification counter `_version`; it has no meaning to readers.
    std::int32_t version = 0;

    /// What .NET has after `count` Add calls on a new list: capacity 0, 4, 8, 16, ...,
    /// version = count.
    static NrbfListOptions GrownByAdd(std::size_t count);
};

class NrbfGraph {
public:
    NrbfGraph();
    ~NrbfGraph();
    NrbfGraph(NrbfGraph&&) noexcept;
    NrbfGraph& operator=(NrbfGraph&&) noexcept;
    NrbfGraph(const NrbfGraph&) = delete;
    NrbfGraph& operator=(const NrbfGraph&) = delete;

    /// A new instance without members; an empty `libraryName` makes it a System class.
    NrbfClass& NewClass(std::string name, std::string libraryName = {});
    /// A new instance of a layout shared with other instances (used by the reader).
    NrbfClass& NewClass(std::shared_ptr<const NrbfClassLayout> layout);
    /// An enum value as .NET writes it: an inline instance of the enum class with the single
    /// member `value__` (Int32 here; pass a Byte, Int64, ... value for other underlying types).
    NrbfClass& NewEnum(std::string name, std::string libraryName, NrbfValue value);
    NrbfClass& NewEnum(std::string name, std::string libraryName, std::int32_t value);
    /// A new empty single-dimension array of `itemType` items.
    NrbfArray& NewArray(NrbfMemberType itemType);
    /// A System.Collections.Generic.List of `itemType` holding `items`: a System class named
    /// NrbfMemberType::ListTypeName(itemType) with members `_items` (an array padded with
    /// zeros or nulls up to the capacity), `_size` and `_version`.
    NrbfClass& NewList(NrbfMemberType itemType, std::vector<NrbfValue> items,
                       NrbfListOptions options = {});

    /// The object the stream's header names (for writing: what to write).
    const NrbfValue& Root() const { return _root; }
    NrbfValue& Root() { return _root; }
    void SetRoot(NrbfValue root) { _root = std::move(root); }
    /// The root as a class instance, or nullptr.
    const NrbfClass* RootClass() const { return _root.AsClass(); }

    /// Library id -> assembly name, as declared in the stream read (empty when built).
    const std::map<std::int32_t, std::string>& Libraries() const { return _libraries; }
    void SetLibraries(std::map<std::int32_t, std::string> libraries);

    std::size_t ClassCount() const { return _classes.size(); }
    std::size_t ArrayCount() const { return _arrays.size(); }

private:
    std::vector<std::unique_ptr<NrbfClass>> _classes;
    std::vector<std::unique_ptr<NrbfArray>> _arrays;
    std::map<std::int32_t, std::string> _libraries;
    NrbfValue _root;
};

}  // namespace dusk
