#pragma once
// The save record as JSON for the console's dump and the inspector: members
// under their save-file names, date-times as ISO-8601 text, lists as arrays,
// nested records as objects, enums as their integer value, absent texts as null.
#include <nlohmann/json.hpp>

#include "game/Data/SaveData.h"

namespace dusk::game {

class SaveDataJson {
public:
    static nlohmann::ordered_json ToJson(const SaveData& data);
};

}  // namespace dusk::game
