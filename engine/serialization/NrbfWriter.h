#pragma once
// Writes an NrbfGraph as one MS-NRBF stream laid out the way .NET's BinaryFormatter lays out
// the same graph: header, BinaryLibrary records just before the first record that needs them,
// a full class record (with member types) for the first instance of each class and
// ClassWithId for the next ones, strings as BinaryObjectString with ids, enums and other
// inline values in place with negative ids, objects and arrays by reference in queue order,
// ArraySingle* / BinaryArray records, null runs, MessageEnd. Ids follow .NET's counter, so
// a graph read from a .NET stream is written back byte for byte.
#include <cstdint>
#include <vector>

#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfValue.h"

namespace dusk {

struct NrbfWriteResult {
    /// The stream; empty when `error` is set.
    std::vector<std::uint8_t> bytes;
    /// Code None on success, InvalidGraph when the graph cannot be written.
    NrbfError error;

    bool Ok() const { return !error.IsError(); }
    explicit operator bool() const { return Ok(); }
};

class NrbfWriter {
public:
    /// Writes everything reachable from graph.Root().
    static NrbfWriteResult Write(const NrbfGraph& graph);
    /// Writes everything reachable from `root`: a class instance, an array or a string whose
    /// objects belong to a graph that is alive. Never throws; a value that does not fit its
    /// declared member type, a null primitive, an invalid DateTime or decimal, an inline value
    /// that contains itself, or a root of another kind fails with InvalidGraph.
    static NrbfWriteResult Write(const NrbfValue& root);
};

}  // namespace dusk
