#pragma once
// The configuration document in force: its version and its body. Read with
// GameDataReader, written back with GameDataWriter.
#include <optional>

#include "game/Data/GameData.h"

namespace dusk::game {

struct GameMasterData {
    int version = 0;  ///< a downloaded or cached document below the required version is refused
    std::optional<GameData> gameData;  ///< "game_data"

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("version", self.version);
        visit("game_data", self.gameData);
    }
};

}  // namespace dusk::game
