#include "game/Scenes/CharacterTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/Characters/Farmer.h"
#include "game/Scenes/TemplateParts.h"

namespace dusk::game {

namespace {

using TemplateParts::Child;
using TemplateParts::Picture;

// Where the feet sit in a townsperson's pictures, from docs/art.md.
constexpr Vector2 kFeet{0.5f, 0.1f};

void BuildFarmer(GameObject& root) {
    root.AddComponent<Farmer>();
    // Parts share one canvas and pivot, back to front; the tints are the townsfolk's.
    struct Part {
        const char* name;
        const char* sprite;
        Color tint;
    };
    const Part parts[] = {
        {"Legs", "folk/farmer_legs", Color::FromRgba8(107, 74, 43)},
        {"Torso", "folk/farmer_torso", Color::FromRgba8(200, 85, 61)},
        {"Hands", "folk/farmer_hands", Color::FromRgba8(241, 201, 165)},
        {"Head", "folk/farmer_head", Color::FromRgba8(241, 201, 165)},
        {"Nose", "folk/farmer_nose_1", Color::FromRgba8(217, 162, 124)},
        {"Hair", "folk/farmer_hair_1", Color::FromRgba8(138, 90, 52)},
    };
    GameObject& element = Child(root, "Element");
    int order = 0;
    for (const Part& p : parts) Picture(element, p.name, p.sprite, kFeet, order++).color = p.tint;
}

}  // namespace

void RegisterCharacterTemplates(TemplateRegistry& templates) {
    templates.Register("Farmer", BuildFarmer);
}

}  // namespace dusk::game
