#pragma once
// What makes one farmer look unlike the next: the face parts drawn from their
// picture lists and the four colour groups drawn from their palettes, each
// applied to every renderer of its group. Template data plus the draw.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk::game {

struct FarmerLooks {
    std::vector<Color> colorTorsoList, colorHairList, colorLowerBodyList, colorSkinList;
    std::vector<Ref<SpriteRenderer>> torsoParts, hairParts, lowerBodyParts, skinParts;
    std::vector<std::string> hairSprites, beardSprites, noseSprites;
    Ref<SpriteRenderer> hairSprite, beardSprite, noseSprite;

    /// The indices drawn by the last Randomize; -1 where the list was empty.
    struct Choice {
        int hair = -1, beard = -1, nose = -1;
        int torsoColor = -1, hairColor = -1, lowerBodyColor = -1, skinColor = -1;
    } chosen;

    /// Draws every face part and colour group uniformly and applies them.
    void Randomize();
    /// Multiplies every tinted part's palette colour by an animated colour (burning, turning).
    void ApplyAnimatedColor(const Color& color);
    /// The drawn choices by name, for the console.
    void Describe(nlohmann::json& out) const;
};

}  // namespace dusk::game
