#pragma once
// Reads one MS-NRBF stream (what .NET's BinaryFormatter writes) into an NrbfGraph. Accepts
// every record of the format except the remoting ones (MethodCall, MethodReturn); resolves
// references in both directions, shared and cyclic ones included. Never throws and never
// trusts a length from the input: malformed input comes back as an NrbfError.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfGraph.h"

namespace dusk {

struct NrbfReaderOptions {
    /// Supplies the member types of a class written without them (SystemClassWithMembers,
    /// ClassWithMembers: .NET writes those only with a non-default FormatterTypeStyle).
    /// Without a resolver, or when it returns nullopt, every member is read as Object, which
    /// works only for self-describing values. A vector of the wrong size is a format error.
    using MemberTypesResolver = std::function<std::optional<std::vector<NrbfMemberType>>(
        std::string_view className, std::span<const std::string> memberNames)>;

    /// Deepest nesting of records written in place (inline class or array records).
    int maxDepth = 64;
    /// Most values the graph may hold: objects, member values and array items (each null of a
    /// null run counts). Bounds memory on hostile input; a save file holds a few thousand.
    std::size_t maxValues = std::size_t{1} << 22;
    MemberTypesResolver memberTypes;
};

struct NrbfReadResult {
    /// The graph read; empty (null root) when `error` is set.
    NrbfGraph graph;
    /// Code None on success.
    NrbfError error;
    /// Bytes consumed, MessageEnd included; anything after it was not looked at.
    std::size_t bytesRead = 0;

    bool Ok() const { return !error.IsError(); }
    explicit operator bool() const { return Ok(); }
    const NrbfValue& Root() const { return graph.Root(); }
    /// The root as a class instance, or nullptr (error, or a root string or array).
    const NrbfClass* RootClass() const { return graph.RootClass(); }
};

class NrbfReader {
public:
    /// Reads the stream at the start of `bytes`.
    static NrbfReadResult Read(std::span<const std::uint8_t> bytes,
                               const NrbfReaderOptions& options = {});
    static NrbfReadResult Read(std::string_view bytes, const NrbfReaderOptions& options = {});
};

}  // namespace dusk
