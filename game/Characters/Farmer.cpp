#include "game/Characters/Farmer.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

bool Farmer::IsAvailable() const {
    return GetGameObject().ActiveSelf() && !building && !gatheredGold;
}

void Farmer::HideInHut() {
    _isHidingInHut = true;
    GetGameObject().SetActive(false);
}

void Farmer::StopHiding() {
    _isHidingInHut = false;
    GetGameObject().SetActive(true);
}

void Farmer::Describe(nlohmann::json& out) const {
    Targetable::Describe(out);
    out["building"] = static_cast<bool>(building);
    out["homeHut"] = static_cast<bool>(homeHut);
    out["hidingInHut"] = _isHidingInHut;
    out["transformingToEnemy"] = transformingToEnemy;
    out["gatheredGold"] = gatheredGold;
}

}  // namespace dusk::game
