/*
 * Formats an error value as text: a stable short word for the code, and one line that joins the
 * word, the position and the message. Nothing here throws on an unknown code; it reads "unknown".
 */
#include "engine/serialization/NrbfError.h"

namespace dusk {

std::string_view NrbfErrorCodeName(NrbfErrorCode code) {
    switch (code) {
        case NrbfErrorCode::None:
            return "none";
        case NrbfErrorCode::Truncated:
            return "truncated";
        case NrbfErrorCode::BadHeader:
            return "bad-header";
        case NrbfErrorCode::BadRecordType:
            return "bad-record-type";
        case NrbfErrorCode::UnexpectedRecord:
            return "unexpected-record";
        case NrbfErrorCode::BadType:
            return "bad-type";
        case NrbfErrorCode::BadLength:
            return "bad-length";
        case NrbfErrorCode::BadString:
            return "bad-string";
        case NrbfErrorCode::BadValue:
            return "bad-value";
        case NrbfErrorCode::DuplicateId:
            return "duplicate-id";
        case NrbfErrorCode::UnknownLibrary:
            return "unknown-library";
        case NrbfErrorCode::UnknownMetadata:
            return "unknown-metadata";
        case NrbfErrorCode::DanglingReference:
            return "dangling-reference";
        case NrbfErrorCode::TypeMismatch:
            return "type-mismatch";
        case NrbfErrorCode::TooDeep:
            return "too-deep";
        case NrbfErrorCode::LimitExceeded:
            return "limit-exceeded";
        case NrbfErrorCode::NoRoot:
            return "no-root";
        case NrbfErrorCode::Unsupported:
            return "unsupported";
        case NrbfErrorCode::InvalidGraph:
            return "invalid-graph";
    }
    return "unknown";
}

// Code Truncated with offset 12 and message "id" gives "truncated at offset 12: id". With an empty
// message the colon is left out too.
std::string NrbfError::ToString() const {
    if (!IsError()) return "no error";
    std::string text(NrbfErrorCodeName(code));
    // InvalidGraph comes from the writer, which has no input position, so its offset of 0 would
    // mislead and is not printed.
    if (code != NrbfErrorCode::InvalidGraph) text += " at offset " + std::to_string(offset);
    if (!message.empty()) text += ": " + message;
    return text;
}

}  // namespace dusk
