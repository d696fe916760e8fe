#pragma once
// The save file's content: a SaveData record as one MS-NRBF stream, laid out as
// .NET's binary serialiser lays out the same classes (SaveData and its nested
// records as classes of the game's library, lists as System List`1, the two
// building enums as enum objects, date-times with their kind bits).
// Reading looks members up by name: a member the stream lacks is left at its
// zero value (0, false, absent, empty list, minimum date), one the record does
// not declare is skipped. Only the bytes live here; files are SaveFileStore's.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/NrbfGraph.h"
#include "game/Data/SaveData.h"

namespace dusk::game {

/// A decoded save: the record, or the one-line reason there is none.
struct SaveFileReadResult {
    std::optional<SaveData> data;
    std::string error;

    bool Ok() const { return data.has_value(); }
};

class SaveFile {
public:
    /// The assembly name written for the game's classes; readers accept any name.
    static constexpr std::string_view kLibraryName =
        "Dusktown, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    /// The stream's bytes; empty only if the writer refuses the graph (a bug, logged).
    static std::vector<std::uint8_t> Encode(const SaveData& data);
    /// Any well-formed stream whose root is a SaveData class record gives a record;
    /// a malformed stream or another root gives an error.
    static SaveFileReadResult Decode(std::span<const std::uint8_t> bytes);

    /// The object graph Encode writes (tests and tools inspect it).
    static NrbfGraph ToGraph(const SaveData& data);
    /// The record in a graph whose root is a SaveData class; nullopt (and `error`) otherwise.
    static std::optional<SaveData> FromGraph(const NrbfGraph& graph, std::string* error = nullptr);
};

}  // namespace dusk::game
