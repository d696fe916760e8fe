#pragma once
// The record parser behind NrbfReader (internal to engine/serialization). Parses records in
// stream order into a graph, keeping references as fixups; after MessageEnd it resolves them
// by id, checks them against the declared types and validates the lists.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serialization/NrbfByteCursor.h"
#include "engine/serialization/NrbfObjectTable.h"
#include "engine/serialization/NrbfReader.h"

namespace dusk::nrbf {

class NrbfStreamParser {
public:
    NrbfStreamParser(std::span<const std::uint8_t> input, const NrbfReaderOptions& options);
    NrbfReadResult Run();

private:
    using Slot = NrbfObjectTable::Slot;

    bool ReadHeader(std::int32_t& rootId);
    bool ReadRecords();
    bool ReadLibrary();
    bool ReadClass(NrbfRecordType type, bool isInline, NrbfClass*& out);
    bool ReadClassLayout(NrbfRecordType type, std::int32_t& id,
                         std::shared_ptr<const NrbfClassLayout>& layout);
    bool ReadMemberTypes(std::size_t count, std::vector<NrbfMemberType>& types);
    bool ReadTypeInfo(std::uint8_t binaryType, NrbfMemberType& type, std::string_view what);
    bool ReadLibraryId(std::string& name, std::string_view what);
    bool ReadArray(NrbfRecordType type, NrbfArray*& out);
    bool ReadArrayItems(NrbfArray& array, std::size_t count);
    bool ReadStringRecord(NrbfValue& out);
    bool ReadValue(const NrbfMemberType& type, Slot slot, NrbfValue& out, std::int64_t& nulls);
    bool ReadInlineRecord(const NrbfMemberType& type, NrbfRecordType record, std::size_t start,
                          NrbfValue& out);

    bool Spend(std::size_t values, std::size_t offset);
    bool CheckLists();
    bool FailRecord(std::size_t offset, std::uint8_t code, std::string_view where);

    NrbfError _error;
    NrbfByteCursor _cursor;
    const NrbfReaderOptions& _options;
    NrbfGraph _graph;
    std::map<std::int32_t, std::string> _libraries;
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassLayout>> _metadata;
    NrbfObjectTable _objects;
    std::vector<std::pair<NrbfClass*, std::size_t>> _lists;  // with their record offsets
    std::size_t _valuesLeft = 0;
    int _depth = 0;
};

}  // namespace dusk::nrbf
