#pragma once
// One zombie kind of the document: base values that the wave scaling grows.
#include <optional>
#include <string>
#include <vector>

#include "game/Data/ZombieGroup.h"

namespace dusk::game {

/// The values of one zombie's life after the wave scaling.
struct EnemyStats {
    float attackDamage = 0;
    float health = 1;
};

struct EnemyData {
    int id = 0;      ///< named by wave entries and by farmers that turn
    int prefab = 0;  ///< index into the enemy manager's template list
    ZombieGroup group = ZombieGroup::None;
    float health = 0;
    float rate = 0;  ///< growth per wave of health and attack damage
    float sizeMin = 0;
    float sizeMax = 0;
    float attackDamage = 0;
    float attackRange = 0.4f;
    float speed = 0;
    float areaDamage = 0;
    float lootChance = 0;
    float lootBoltChance = 0;
    float lootBoneValueMin = 0;
    float lootBoneValueMax = 0;
    bool flag = false;                                 ///< carries a flag with a text
    std::optional<std::vector<std::string>> flagText;  ///< text keys, one drawn for the flag

    /// Health and attack damage at wave `wave` (0 = the first), in single precision:
    /// with `experiment` and `includeBase` A + r·w·A and H + r·w·H; with `experiment`
    /// only A + r·w and H + r·w; with neither H + r·w and the unscaled A. Health below 1
    /// (or not a number) becomes 1, logged once per record.
    EnemyStats Scale(int wave, bool experiment, bool includeBase) const;

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("prefab", self.prefab);
        visit("group", self.group);
        visit("health", self.health);
        visit("rate", self.rate);
        visit("size_min", self.sizeMin);
        visit("size_max", self.sizeMax);
        visit("attack_damage", self.attackDamage);
        visit("attack_range", self.attackRange);
        visit("speed", self.speed);
        visit("area_damage", self.areaDamage);
        visit("loot_chance", self.lootChance);
        visit("loot_bolt_chance", self.lootBoltChance);
        visit("loot_bone_value_min", self.lootBoneValueMin);
        visit("loot_bone_value_max", self.lootBoneValueMax);
        visit("flag", self.flag);
        visit("flag_text", self.flagText);
    }
};

}  // namespace dusk::game
