#pragma once
// The error value the NRBF reader and writer return instead of throwing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dusk {

enum class NrbfErrorCode : std::uint8_t {
    None = 0,
    /// The input ends before the record or value being read (or before MessageEnd).
    Truncated,
    /// The stream does not start with a SerializationHeaderRecord of version 1.0.
    BadHeader,
    /// A record code the format does not define.
    BadRecordType,
    /// A valid record where the grammar does not allow it (a reference at top level, ...).
    UnexpectedRecord,
    /// A BinaryType, primitive code or array shape out of range.
    BadType,
    /// A negative or impossible count or length (more than the input could hold).
    BadLength,
    /// A string that is not valid UTF-8, or a malformed length prefix.
    BadString,
    /// A value out of range: DateTime ticks, decimal text, a List's _size, a Char.
    BadValue,
    /// Two objects (or two libraries) with the same id.
    DuplicateId,
    /// A library id that no earlier BinaryLibrary declared.
    UnknownLibrary,
    /// A ClassWithId whose metadata id names no earlier class record.
    UnknownMetadata,
    /// A MemberReference to an id no record defines.
    DanglingReference,
    /// A value or reference target that does not fit the declared type.
    TypeMismatch,
    /// Inline records nested deeper than the reader's limit.
    TooDeep,
    /// More values than the reader's limit, or memory exhausted.
    LimitExceeded,
    /// The header's root id names no object.
    NoRoot,
    /// Method-call records (remoting), out of scope.
    Unsupported,
    /// Writer: the graph cannot be written (a value that does not fit its member type, ...).
    InvalidGraph,
};

/// "truncated", "bad-header", ...
std::string_view NrbfErrorCodeName(NrbfErrorCode code);

struct NrbfError {
    NrbfErrorCode code = NrbfErrorCode::None;
    /// Reader: byte offset in the input where the problem was found. Writer: 0.
    std::size_t offset = 0;
    std::string message;

    bool IsError() const { return code != NrbfErrorCode::None; }
    explicit operator bool() const { return IsError(); }
    /// One line for a log: "<code> at offset <n>: <message>".
    std::string ToString() const;
};

}  // namespace dusk
