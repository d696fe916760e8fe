/*
 * Passes a graph's root or a bare value to a new NrbfGraphEmitter for each write.
 */
#include "engine/serialization/NrbfWriter.h"

#include "engine/serialization/NrbfGraphEmitter.h"

namespace dusk {

NrbfWriteResult NrbfWriter::Write(const NrbfGraph& graph) {
    return Write(graph.Root());
}

NrbfWriteResult NrbfWriter::Write(const NrbfValue& root) {
    return nrbf::NrbfGraphEmitter().Run(root);
}

}  // namespace dusk
