/*
 * Draws a random look for a farmer and paints it onto the sprite renderers. Randomize stores one
 * list index per feature in chosen, and the other methods look sprites and colours up again
 * through those indices, so the lists must not shrink or be reordered afterwards. An index of -1
 * means that the list was empty and the feature is left as it was.
 */
#include "game/Characters/FarmerLooks.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace dusk::game {

namespace {

// Returns -1 for an empty list, which Picture, Tint and Describe treat as nothing chosen.
template <class T>
int Draw(const std::vector<T>& list) {
    return list.empty() ? -1 : Random::Range(0, static_cast<int>(list.size()));
}

// Only the lower end of the index is checked, so it must come from a draw on this same list.
void Picture(const Ref<SpriteRenderer>& renderer, const std::vector<std::string>& sprites,
             int index) {
    if (renderer && index >= 0) renderer->sprite = sprites[index];
}

// Starts from the palette colour, not from the part's present one, so repeated calls don't build
// up: a red of 0.8 tinted by 0.5 gives 0.4, and a later white tint gives 0.8 again.
void Tint(const std::vector<Ref<SpriteRenderer>>& parts, const std::vector<Color>& palette,
          int index, const Color& by = Color::White()) {
    if (index < 0) return;
    for (const Ref<SpriteRenderer>& part : parts)
        if (part) part->color = palette[index] * by;
}

}  // namespace

void FarmerLooks::Randomize() {
    chosen.hair = Draw(hairSprites);
    chosen.beard = Draw(beardSprites);
    chosen.nose = Draw(noseSprites);
    Picture(hairSprite, hairSprites, chosen.hair);
    Picture(beardSprite, beardSprites, chosen.beard);
    Picture(noseSprite, noseSprites, chosen.nose);
    chosen.torsoColor = Draw(colorTorsoList);
    chosen.hairColor = Draw(colorHairList);
    chosen.lowerBodyColor = Draw(colorLowerBodyList);
    chosen.skinColor = Draw(colorSkinList);
    Tint(torsoParts, colorTorsoList, chosen.torsoColor);
    Tint(hairParts, colorHairList, chosen.hairColor);
    Tint(lowerBodyParts, colorLowerBodyList, chosen.lowerBodyColor);
    Tint(skinParts, colorSkinList, chosen.skinColor);
}

// Draws nothing new; the farmer keeps its chosen colours under the tint.
void FarmerLooks::ApplyAnimatedColor(const Color& color) {
    Tint(torsoParts, colorTorsoList, chosen.torsoColor, color);
    Tint(hairParts, colorHairList, chosen.hairColor, color);
    Tint(lowerBodyParts, colorLowerBodyList, chosen.lowerBodyColor, color);
    Tint(skinParts, colorSkinList, chosen.skinColor, color);
}

void FarmerLooks::Describe(nlohmann::json& out) const {
    auto sprite = [](const std::vector<std::string>& list, int i) {
        return i >= 0 ? nlohmann::json(list[i]) : nlohmann::json(nullptr);
    };
    // Reports the palette colour without alpha and without any animated tint; a feature with
    // nothing chosen becomes null.
    auto color = [](const std::vector<Color>& list, int i) {
        if (i < 0) return nlohmann::json(nullptr);
        const Color& c = list[i];
        return nlohmann::json::array({c.r, c.g, c.b});
    };
    out["hair"] = sprite(hairSprites, chosen.hair);
    out["beard"] = sprite(beardSprites, chosen.beard);
    out["nose"] = sprite(noseSprites, chosen.nose);
    out["torsoColor"] = color(colorTorsoList, chosen.torsoColor);
    out["hairColor"] = color(colorHairList, chosen.hairColor);
    out["lowerBodyColor"] = color(colorLowerBodyList, chosen.lowerBodyColor);
    out["skinColor"] = color(colorSkinList, chosen.skinColor);
}

}  // namespace dusk::game
