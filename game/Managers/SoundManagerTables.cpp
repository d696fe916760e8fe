/*
 * Builds the default tables that SoundManager's two lists start from. Each record gets only its
 * id, so the id also serves as the clip library's key, and the clip itself is fetched on first
 * use. Lookups compare ids exactly: renaming one here without its callers leaves their requests
 * silent, with a single warning.
 */
#include "game/Managers/SoundManager.h"

namespace dusk::game {

// The clips are mixed to sit together at volume 1 (docs/sounds.md); only the
// gunshot, heard many times a second in a wave, is turned down.
std::vector<Sound> SoundManager::AuthoredSounds() {
    std::vector<Sound> table;
    for (const char* id : {"ui-click",
                           "ui-popup-open",
                           "ui-popup-close",
                           "ui-popup-open-reward",
                           "ui-merge-animation",
                           "ui-popup-confirm",
                           "ui-upgrade-general",
                           "ui-special-ability-confirm",
                           "ui-ad-appear",
                           "ui-ad-disappear",
                           "ui-wave-start",
                           "ui-wave-completed",
                           "sfx-reward-show",
                           "sfx-reward-animation",
                           "sfx-item-select",
                           "sfx-victory",
                           "drop-reward",
                           "tower-building",
                           "tower-destroyed",
                           "worker-store-gold",
                           "bomb-impact",
                           "sfx-nuclear-launch",
                           "sfx-nuclear-reticle",
                           "sfx-nuclear-impact"})
        table.push_back(Sound{id});
    return table;
}

// Each group's index starts at 0, so its first play uses the first variant.
std::vector<Sounds> SoundManager::AuthoredGroups() {
    std::vector<Sounds> table;
    for (const char* id :
         {"building-appears", "building-finished", "tower-basic-attack", "bullet-impact",
          "enemy-dies", "truck-explodes", "meatball-attacks", "punk-attacks", "jetman-attacks",
          "pyroman-attacks", "truck-attacks", "worker-looting"})
        table.push_back(Sounds{id});
    // Every group is created at volume 1, so the exception is applied afterwards.
    // PlayRoundRobinClip uses 0.33 for it unless the caller passes a volume above -1.
    for (Sounds& group : table)
        if (group.id == "tower-basic-attack") group.volume = 0.33f;
    return table;
}

}  // namespace dusk::game
