#pragma once
// The record writer behind NrbfWriter (internal to engine/serialization). It walks the graph
// the way .NET's ObjectWriter does, object queue and id counter included, so that the same
// graph gives the same bytes.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/serialization/NrbfByteSink.h"
#include "engine/serialization/NrbfWriter.h"

namespace dusk::nrbf {

class NrbfGraphEmitter {
public:
    NrbfWriteResult Run(const NrbfValue& root);

private:
    using Object = std::variant<const NrbfClass*, const NrbfArray*>;
    struct Queued {
        Object object;
        std::int32_t id = 0;
    };
    struct Metadata {
        std::int32_t id = 0;
        const NrbfClassLayout* layout = nullptr;
    };
    // What is being written, for error messages.
    struct Context {
        const NrbfClass* owner = nullptr;
        const NrbfArray* array = nullptr;
        std::size_t index = 0;
    };

    bool Fail(std::string message);
    std::string Where() const;
    std::int32_t NextId();
    std::int32_t LookUp(const void* key, bool& isNew);
    void DeclareLibrary(const std::string& name);
    bool LibraryId(const std::string& name, std::int32_t& id);

    bool WriteObject(const Queued& queued);
    bool WriteClass(const NrbfClass& instance, std::int32_t id);
    bool WriteArray(const NrbfArray& array, std::int32_t id);
    bool WriteTypeInfo(const NrbfMemberType& type);
    bool WriteValue(const NrbfMemberType& type, const NrbfValue& value);
    bool WriteItems(const NrbfArray& array, bool nullRuns);
    void WriteNulls(std::size_t count);
    void WriteString(const NrbfValue& text);
    void WriteReference(const NrbfValue& object);
    bool WriteInline(const NrbfClass& instance);

    NrbfByteSink _out;
    NrbfError _error;
    std::int64_t _nextId = 1;
    const void* _previousKey = nullptr;
    std::int32_t _previousId = 0;
    std::unordered_map<const void*, std::int32_t> _ids;
    std::unordered_map<std::string, std::int32_t> _libraryIds;
    std::unordered_map<std::string, Metadata> _metadata;
    std::deque<Queued> _queue;
    Context _context;
    int _inlineDepth = 0;
};

}  // namespace dusk::nrbf
