#pragma once
// UTF-8 checks for the NRBF codec (internal to engine/serialization): every string of the
// format is UTF-8, and a Char is one UTF-8 sequence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dusk::nrbf {

/// Length of the sequence a lead byte starts (1-4), or 0 for a byte that cannot lead.
std::size_t Utf8SequenceLength(std::uint8_t lead);
/// Decodes the complete sequence `bytes` (its length as Utf8SequenceLength says); false for
/// overlong forms, surrogates, values above U+10FFFF and bad continuation bytes.
bool DecodeUtf8(std::string_view bytes, char32_t& codePoint);
/// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
/// Appends the UTF-8 form of `codePoint`; false (nothing appended) for surrogates and values
/// above U+10FFFF.
bool AppendUtf8(std::string& out, char32_t codePoint);
/// `text` with every ill-formed sequence replaced by U+FFFD, as .NET's encoder does.
std::string SanitizeUtf8(std::string_view text);

}  // namespace dusk::nrbf
