/*
 * Runs a fresh parser for each call, so calls share no parsing state; the text overload views its
 * characters as bytes and passes them to the span overload.
 */
#include "engine/serialization/NrbfReader.h"

#include "engine/serialization/NrbfStreamParser.h"

namespace dusk {

NrbfReadResult NrbfReader::Read(std::span<const std::uint8_t> bytes,
                                const NrbfReaderOptions& options) {
    return nrbf::NrbfStreamParser(bytes, options).Run();
}

NrbfReadResult NrbfReader::Read(std::string_view bytes, const NrbfReaderOptions& options) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return Read(std::span<const std::uint8_t>(data, bytes.size()), options);
}

}  // namespace dusk
